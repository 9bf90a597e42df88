#pragma once

#include "link/cover_image.h"
#include "link/link_thread.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Sends cover images to the phone as numbered chunks, one transfer at a time
// on one worker thread. A new cover supersedes the one going out (which stops
// before its next chunk and sends no terminator) and every resend queued for
// it; the phone's requests for lost chunks of the current cover queue behind
// it, a few at most.
//
// Threads: send_file, forget_last_path and stop are called from the GUI
// thread, resend from the link's listener, current_id from any thread; the
// chunks go out from the worker. stop waits a bounded time for the worker; one
// that has not ended by then (held in a send) is joined at the next stop or in
// the destructor. No lock is held while a chunk is sent or a thread joined.
class CoverSender {
public:
    static constexpr int MAX_UDP_SIZE = 1400;
    static constexpr quint16 COVER = 2;
    // Every cover fits the transfer's 16-bit chunk count.
    static_assert(MAX_COVER_BYTES <= qint64(0xffff) * MAX_UDP_SIZE);
    // Resends waiting behind the transfer in progress; further requests are
    // dropped, and the phone asks again for what it still misses.
    static constexpr int MAX_QUEUED = 8;
    // The chunks resent for one cover, at most, as a multiple of its count: a
    // phone that misses a few asks again, but a request that names one chunk
    // hundreds of times, or comes without end, sends no more than this.
    static constexpr int RESEND_BUDGET_PER_CHUNK = 2;

    // Sends one datagram to the paired phone; false when that failed.
    using Send = std::function<bool(const QByteArray &datagram)>;

    CoverSender(Send send, std::chrono::milliseconds chunk_gap);
    ~CoverSender();
    CoverSender(const CoverSender &) = delete;
    CoverSender &operator=(const CoverSender &) = delete;

    // Starts sending the file under the next id, unless it is the one last
    // handed over.
    void send_file(const QString &path);
    // Queues the listed chunks of the current cover again when `id` is the
    // current id; an empty list means every chunk.
    void resend(quint16 id, const QList<quint16> &indexes);
    // The next send_file goes out even for the same path (a phone has paired).
    void forget_last_path();
    int current_id() const;
    // Drops the transfer in progress and everything queued, and ends the
    // worker, waiting at most `bound` for it.
    void stop(std::chrono::milliseconds bound);

    // The whole file, read with exactly its size; nothing for anything but a
    // cover image in a regular file (link/cover_image.h).
    static std::optional<QByteArray> read_file(const QString &path);

private:
    struct Job {
        QString path;
        QList<quint16> indexes;
        int id = 0;
    };

    void _ensure_worker();
    void _run(quint64 generation);
    void _send_job(const Job &job, quint64 generation);
    // Sleeps between chunks; false when the worker is to end.
    bool _pause(quint64 generation);
    bool _current(const Job &job, quint64 generation);
    // Takes one chunk from the current cover's resend budget; false when it
    // is spent.
    bool _take_resend_budget(qsizetype count);

    const Send _send;
    const std::chrono::milliseconds _chunk_gap;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<QString> _last_sent_file_path;
    int _send_cover_file_id = 1;
    std::deque<Job> _jobs;
    qsizetype _resent = 0; // chunks resent of the current cover
    quint64 _generation = 0; // advanced by stop(): a worker of an older one ends

    // Last, so they are joined before the state above goes.
    std::vector<LinkThread> _retired;
    LinkThread _worker;
};
