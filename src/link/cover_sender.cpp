/*
 * Turns a cover file into a paced run of small datagrams. send_file() and resend() queue a job
 * under _mutex and wake the worker, which takes one job at a time, reads the file and passes each
 * chunk to the send callback. Two values call work off: stop() advances the generation, which ends
 * the worker, and a new cover changes the id, which ends the job in hand. Both are checked again
 * before each chunk.
 */
#include "link/cover_sender.h"

#include "link/cover_image.h"
#include "link/datagram.h"
#include "link/link_log.h"

#include <algorithm>
#include <exception>
#include <vector>

CoverSender::CoverSender(Send send, std::chrono::milliseconds chunk_gap)
    : _send(std::move(send)), _chunk_gap(chunk_gap) {}

CoverSender::~CoverSender() {
    // Without this an idle worker would never see its generation end, and the joins below would
    // not return.
    stop(std::chrono::milliseconds(0));
    // _worker and _retired join in their destructors.
}

int CoverSender::current_id() const {
    std::lock_guard lock(_mutex);
    return _send_cover_file_id;
}

void CoverSender::send_file(const QString &path) {
    std::lock_guard lock(_mutex);
    if (_last_sent_file_path == path)
        return;
    _last_sent_file_path = path;
    // Ids run up to 101 and then return to 1; as the field starts at 1, the first cover goes out
    // as 2.
    _send_cover_file_id = _send_cover_file_id > 100 ? 1 : _send_cover_file_id + 1;
    // Resends still queued belong to the cover this one replaces.
    _jobs.clear();
    _resent = 0;
    _jobs.push_back({path, {}, _send_cover_file_id});
    _ensure_worker();
    _wake.notify_all();
}

void CoverSender::resend(quint16 id, const QList<quint16> &indexes) {
    std::lock_guard lock(_mutex);
    if (!_last_sent_file_path || id != _send_cover_file_id)
        return;
    if (_jobs.size() >= size_t(MAX_QUEUED)) {
        qCInfo(lcLink) << "cover" << id << "resend dropped: queue full";
        return;
    }
    _jobs.push_back({*_last_sent_file_path, indexes, _send_cover_file_id});
    _ensure_worker();
    _wake.notify_all();
}

void CoverSender::forget_last_path() {
    std::lock_guard lock(_mutex);
    _last_sent_file_path.reset();
}

void CoverSender::stop(std::chrono::milliseconds bound) {
    LinkThread worker;
    {
        std::lock_guard lock(_mutex);
        ++_generation;
        _jobs.clear();
        // The moved-from _worker is not joinable, so the next job starts a fresh thread under the
        // new generation.
        worker = std::move(_worker);
    }
    _wake.notify_all();
    // Joined outside the lock: the worker takes it between chunks.
    if (!worker.join_for(bound))
        _retired.push_back(std::move(worker));
    // A zero wait joins just the threads that have finished. _retired is used without the lock, so
    // calls of stop() must not overlap.
    std::erase_if(_retired, [](LinkThread &t) { return t.join_for(std::chrono::milliseconds(0)); });
}

void CoverSender::_ensure_worker() {
    // Under _mutex. The worker lives until stop(), idle between covers.
    if (!_worker.joinable())
        _worker = LinkThread([this, generation = _generation] { _run(generation); });
}

void CoverSender::_run(quint64 generation) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _generation != generation || !_jobs.empty(); });
            // Checked before a job is taken: after stop() the queue may already hold work for the
            // next worker.
            if (_generation != generation)
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            _send_job(job, generation);
        } catch (const std::exception &e) {
            qCWarning(lcLink) << "cover" << job.id << "not sent:" << e.what();
        }
    }
}

bool CoverSender::_current(const Job &job, quint64 generation) {
    std::lock_guard lock(_mutex);
    return _generation == generation && _send_cover_file_id == job.id;
}

bool CoverSender::_take_resend_budget(qsizetype count) {
    std::lock_guard lock(_mutex);
    // A cover of 3 chunks allows 6 resends, counted across its requests until send_file() starts a
    // new cover.
    if (_resent >= count * RESEND_BUDGET_PER_CHUNK)
        return false;
    ++_resent;
    return true;
}

bool CoverSender::_pause(quint64 generation) {
    std::unique_lock lock(_mutex);
    // wait_for returns the predicate's value, so a plain timeout gives true here. A new job also
    // wakes this wait but does not shorten the gap.
    return !_wake.wait_for(lock, _chunk_gap, [&] { return _generation != generation; });
}

std::optional<QByteArray> CoverSender::read_file(const QString &path) {
    return read_cover_image(path);
}

void CoverSender::_send_job(const Job &job, quint64 generation) {
    const std::optional<QByteArray> bytes = read_file(job.path);
    if (!bytes)
        return;
    // Rounds up: 1400 bytes make 1 chunk, 1401 make 2.
    const qsizetype count = (bytes->size() + MAX_UDP_SIZE - 1) / MAX_UDP_SIZE;
    const bool resend = !job.indexes.isEmpty();
    QList<quint16> indexes;
    if (resend) {
        // Each chunk once, in the order first asked for.
        std::vector<bool> asked(0x10000);
        for (quint16 index : job.indexes) {
            if (!asked[index])
                indexes.append(index);
            asked[index] = true;
        }
    } else {
        for (qsizetype i = 0; i < count; ++i)
            indexes.append(quint16(i));
    }
    auto header = [&](quint16 index) {
        QByteArray out;
        datagram::append_u16(out, COVER);
        datagram::append_u16(out, quint16(job.id));
        datagram::append_u16(out, index);
        datagram::append_u16(out, quint16(count));
        return out;
    };
    for (quint16 index : std::as_const(indexes)) {
        // An index past the end drops the rest of the job, terminator included.
        if (index >= count)
            return;
        if (!_current(job, generation))
            return;
        if (resend && !_take_resend_budget(count)) {
            qCInfo(lcLink) << "cover" << job.id << "resend stopped: its chunks were resent"
                           << RESEND_BUDGET_PER_CHUNK << "times over";
            return;
        }
        QByteArray chunk = header(index);
        chunk.append(bytes->mid(qsizetype(index) * MAX_UDP_SIZE, MAX_UDP_SIZE));
        if (!_send(chunk))
            return;
        if (!_pause(generation))
            return;
    }
    // The terminator is a bare header whose index equals the count, one past the last chunk; a
    // completed resend ends with one too.
    if (_current(job, generation))
        _send(header(quint16(count)));
}
