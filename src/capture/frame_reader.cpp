#include "capture/frame_reader.h"

#include <algorithm>
#include <cstring>

using namespace std::chrono;

namespace {

// After a half written frame, the rest is looked for when it should be there
// plus this much, for a writer that was held up for a moment.
constexpr FrameReader::Duration REST_SLACK = microseconds(100);
// Frames a look may plan ahead; more means the schedule lost its writer.
constexpr qint64 PLAN_LIMIT = 16;
// Spacings in a row far longer than the period before the writer is taken to
// have slowed down.
constexpr int SLOWER_TO_FOLLOW = 4;
// Frames apart two beginnings may be to measure the period while learning. On
// an idle machine the reader sees about every second frame of cava's begin,
// the others are whole by the time it wakes.
constexpr qint64 LEARN_SPAN = 3;
// How much earlier than the schedule a frame may begin before the schedule
// is given up: a frame found whole may then have waited for this long and
// the look margin.
constexpr FrameReader::Duration EARLY_LIMIT = microseconds(500);

} // namespace

qsizetype FrameReader::read_frame(char *data, const std::atomic<bool> &cancel) {
    while (!_ended) {
        if (!_paced)
            return _read_prompt(data, cancel);
        qsizetype result = 0;
        switch (_look_paced(data, cancel, result)) {
        case Look::TAKEN:
            return result;
        case Look::AGAIN:
            if (cancel.load())
                return 0;
            break;
        case Look::LOST:
            _lose_schedule();
            break;
        }
    }
    return 0;
}

qsizetype FrameReader::_read_prompt(char *data, const std::atomic<bool> &cancel) {
    const qint64 index = _index;
    bool seen_beginning = false;
    bool trickled = false;
    PipeIo::Time began{};
    while (_have < FRAME) {
        // Only a wait that began on an empty pipe tells when a frame began.
        const bool empty = _have == 0 && _io.available() == 0;
        const int ready = _io.wait_readable(POLL_INTERVAL);
        if (ready < 0)
            return _have;
        if (ready == 0) {
            if (cancel.load())
                return _have;
            continue;
        }
        const PipeIo::Time woke = _io.now();
        const qsizetype n = _io.read(_frame.data() + _have, FRAME - _have);
        if (n > 0) {
            if (_have == 0) {
                seen_beginning = empty;
                trickled = n < FRAME;
                // What came before the reader woke tells how late it woke.
                began = woke - n * BYTE_TIME;
            }
            _have += n;
            // Waking for every byte of a trickled frame cost about a thousand
            // wake-ups a second; the rest follows within a fraction of a
            // millisecond.
            if (_have < FRAME)
                _io.sleep_until(_io.now() + PARTIAL_WAIT);
        } else if (n == 0) {
            _ended = true;
            return _have;
        } else if (n < -1) {
            return _have;
        }
    }
    if (seen_beginning)
        _learn(index, began, trickled);
    _hand_out(data);
    return FRAME;
}

FrameReader::Look FrameReader::_look_paced(char *data, const std::atomic<bool> &cancel,
                                           qsizetype &result) {
    // Frames complete before the wanted moment are slept through.
    const PipeIo::Time wanted = _wanted_from - WANTED_GUARD;
    // Looks that keep finding frames whole tell nothing of where the writer
    // is; a schedule counted from too long ago, by a period the writer no
    // longer keeps, would come later and later.
    if (_index >= _seek_anchor_at && _have == 0 && _io.available() == 0)
        return _await_beginning(data, wanted, std::nullopt, cancel, result);

    qint64 wanted_index = _index;
    while (_start_of(wanted_index) + WRITE_TIME < wanted) {
        if (++wanted_index - _index > PLAN_LIMIT)
            return Look::LOST;
    }
    const PipeIo::Time due = _start_of(wanted_index) + WRITE_TIME + LOOK_MARGIN;
    if (due - _io.now() > POLL_INTERVAL)
        return Look::LOST;
    const bool slept = due > _io.now();
    if (slept)
        _io.sleep_until(due);
    if (cancel.load())
        return Look::AGAIN;

    const PipeIo::Time t = _io.now();
    if (slept) {
        // How late this machine wakes the reader, as the longest of late;
        // it forgets slowly, as a machine under load wakes it late again.
        _wake_late = std::max(Duration(t - due), _wake_late - _wake_late / 16);
    }
    const qsizetype waiting = _io.available();
    if (waiting < 0)
        return Look::LOST;
    const qsizetype whole = waiting / FRAME;
    const qsizetype part = waiting % FRAME;

    if (part > 0) {
        // Inside a frame's writing: the writer was held up, or writes slowly.
        // Whatever came before it is older than it.
        if (!_take_whole(whole))
            return Look::LOST;
        if (!_anchor(_index, t - part * BYTE_TIME))
            return Look::LOST;
        if (t < wanted)
            return Look::AGAIN; // a frame nobody wants is being written
        const PipeIo::Time first_seen = t;
        if (!_read_available(part))
            return Look::LOST;
        return _finish_frame(data, first_seen, t + (FRAME - part) * BYTE_TIME + REST_SLACK,
                             cancel, result);
    }

    if (whole > 0) {
        const qint64 newest = _index + whole - 1;
        if (!_take_whole(whole))
            return Look::LOST;
        if (newest == wanted_index && t >= wanted) {
            // The schedule is never late, so it was completed at most about
            // LOOK_MARGIN ago.
            std::memcpy(data, _frame.data(), FRAME);
            result = FRAME;
            return Look::TAKEN;
        }
        // More frames than the schedule allows: the writer is faster than it
        // was, and the newest may have waited for any time up to a period.
        if (newest > wanted_index)
            return Look::LOST;
        // Only frames due before the wanted moment: the writer is late.
        return _await_beginning(data, wanted, t, cancel, result);
    }

    // Nothing yet: the writer is late.
    return _await_beginning(data, wanted, t, cancel, result);
}

FrameReader::Look FrameReader::_await_beginning(char *data, PipeIo::Time wanted,
                                                std::optional<PipeIo::Time> not_before,
                                                const std::atomic<bool> &cancel,
                                                qsizetype &result) {
    for (;;) {
        const int ready = _io.wait_readable(POLL_INTERVAL);
        if (ready < 0)
            return Look::LOST;
        if (ready > 0)
            break;
        if (cancel.load())
            return Look::AGAIN;
    }
    const PipeIo::Time first_seen = _io.now();
    const qsizetype waiting = _io.available();
    if (waiting < 0)
        return Look::LOST;
    if (waiting == 0) {
        // Readable with nothing in it: every writer has gone.
        _ended = _io.read(_frame.data(), FRAME) == 0;
        return Look::AGAIN;
    }
    if (waiting < FRAME) {
        // What came before the reader woke tells how late it woke.
        if (!_anchor(_index, first_seen - waiting * BYTE_TIME))
            return Look::LOST;
    } else if (not_before) {
        // Whole already: the reader woke late, by as much as a millisecond
        // on an idle machine. The frame had not begun when last looked for,
        // and began before the reader woke by at least half the time cava
        // takes to write one and by how late the reader wakes lately: the
        // later of the two keeps the schedule early, as it must be.
        _anchor_index = _index;
        _anchor_at = std::max(*not_before,
                              time_point_cast<PipeIo::Clock::duration>(
                                  first_seen - FRAME * BYTE_TIME / 2 - _wake_late));
    } else {
        // Whole already: the reader woke late, which on an idle machine it
        // mostly does. The frame began before the reader woke: if that is
        // well before the schedule had it begin, looks have come late.
        if (_start_of(_index) - first_seen > EARLY_LIMIT)
            return Look::LOST;
        _seek_anchor_at = _index + ANCHOR_AGE_LIMIT;
    }
    // A frame that cannot be whole by the wanted moment is left in the pipe
    // for the look that takes the wanted one.
    if (first_seen + WRITE_TIME < wanted)
        return Look::AGAIN;
    const qsizetype n = _io.read(_frame.data(), FRAME);
    if (n == 0) {
        _ended = true;
        return Look::AGAIN;
    }
    if (n < 0)
        return Look::LOST;
    _have = n;
    if (_have == FRAME) {
        _hand_out(data);
        result = FRAME;
        return Look::TAKEN;
    }
    const PipeIo::Time began = first_seen - n * BYTE_TIME;
    return _finish_frame(data, first_seen, began + WRITE_TIME + REST_SLACK, cancel, result);
}

FrameReader::Look FrameReader::_finish_frame(char *data, PipeIo::Time first_seen,
                                             PipeIo::Time whole_due,
                                             const std::atomic<bool> &cancel, qsizetype &result) {
    _io.sleep_until(std::min(whole_due, first_seen + PARTIAL_WAIT));
    for (;;) {
        const qsizetype n = _io.read(_frame.data() + _have, FRAME - _have);
        if (n == 0) {
            _ended = true;
            return Look::AGAIN;
        }
        if (n < -1)
            return Look::LOST;
        if (n > 0)
            _have += n;
        if (_have == FRAME) {
            _hand_out(data);
            result = FRAME;
            return Look::TAKEN;
        }
        if (_io.now() >= first_seen + PARTIAL_WAIT || cancel.load())
            return Look::LOST; // as slow as before the schedule: read it as then
        _io.sleep_until(first_seen + PARTIAL_WAIT);
    }
}

bool FrameReader::_take_whole(qsizetype frames) {
    for (qsizetype i = 0; i < frames; ++i) {
        if (!_read_available(FRAME - _have) || _have < FRAME)
            return false;
        _have = 0;
        ++_index;
    }
    return true;
}

bool FrameReader::_read_available(qsizetype bytes) {
    while (bytes > 0) {
        const qsizetype n = _io.read(_frame.data() + _have, bytes);
        if (n == 0)
            _ended = true;
        if (n <= 0)
            return false;
        _have += n;
        bytes -= n;
    }
    return true;
}

void FrameReader::_hand_out(char *data) {
    std::memcpy(data, _frame.data(), FRAME);
    _have = 0;
    ++_index;
}

PipeIo::Time FrameReader::_start_of(qint64 index) const {
    return _anchor_at + (index - _anchor_index) * _period;
}

bool FrameReader::_anchor(qint64 index, PipeIo::Time began) {
    bool holds = true;
    if (_has_anchor && index > _anchor_index) {
        const qint64 frames = index - _anchor_index;
        const Duration spacing = (began - _anchor_at) / frames;
        if (!_paced) {
            if (frames <= LEARN_SPAN)
                _period_sample(spacing);
        } else {
            holds = _check_period(spacing, _start_of(index) - began);
        }
    }
    _anchor_index = index;
    _anchor_at = began;
    _has_anchor = true;
    _seek_anchor_at = index + ANCHOR_AGE_LIMIT;
    return holds;
}

void FrameReader::_period_sample(Duration sample) {
    if (sample < SHORTEST_PERIOD || sample > LONGEST_PERIOD)
        return;
    // Hold-ups only lengthen spacings, so a low one of the latest between
    // neighbouring frames is the writer's own period. Not the lowest: cava's
    // spacings vary by a tenth of a millisecond or so without a hold-up, and
    // a schedule counted from the lowest would soon come so early that its
    // looks miss the frame, each miss costing wake-ups.
    _samples[std::size_t(_next_sample)] = sample;
    _next_sample = (_next_sample + 1) % int(_samples.size());
    _samples_kept = std::min(_samples_kept + 1, int(_samples.size()));
    decltype(_samples) sorted = _samples;
    std::sort(sorted.begin(), sorted.begin() + _samples_kept);
    _period = sorted[std::size_t(_samples_kept / 4)];
}

bool FrameReader::_check_period(Duration spacing, Duration early) {
    // Spacings seen while sleeping through frames span a hold-up nearly
    // always (a hold-up is what makes a look miss), so they are no measure
    // of the period; they only show when the writer changed its rate. A
    // frame that began before the schedule had it begin means looks may have
    // come late: a little, from a misjudged beginning or a period a little
    // long, and the shorter spacing is taken as the period; more, and the
    // period is learnt anew. Much longer spacings in a row are a slower
    // writer; one now and then is a hold-up.
    if (early > EARLY_LIMIT)
        return false;
    if (early > Duration{})
        _period = std::min(_period, spacing);
    if (spacing <= _period * 3 / 2) {
        _slower_in_row = 0;
        return true;
    }
    return ++_slower_in_row < SLOWER_TO_FOLLOW;
}

void FrameReader::_learn(qint64 index, PipeIo::Time began, bool trickled) {
    // A frame found whole may only mean the reader woke late; frames that
    // keep coming whole are a writer that writes them whole. Those are taken
    // as they come: one wake-up each already, which no schedule would beat.
    _whole_in_row = trickled ? 0 : _whole_in_row + 1;
    if (_whole_in_row >= WHOLE_TO_GIVE_UP) {
        _learned = 0;
        _has_anchor = false;
        _samples_kept = 0;
        _next_sample = 0;
        return;
    }
    if (!trickled)
        return; // its beginning is only guessed
    if (_has_anchor && index > _anchor_index) {
        const qint64 frames = index - _anchor_index;
        const Duration sample = (began - _anchor_at) / frames;
        if (sample < SHORTEST_PERIOD || sample > LONGEST_PERIOD) {
            _learned = 0;
            _samples_kept = 0;
            _next_sample = 0;
        } else if (frames <= LEARN_SPAN) {
            ++_learned;
        }
    }
    _anchor(index, began);
    if (_learned >= FRAMES_TO_LEARN) {
        _paced = true;
        _whole_in_row = 0;
    }
}

void FrameReader::_lose_schedule() {
    _paced = false;
    _samples_kept = 0;
    _next_sample = 0;
    _has_anchor = false;
    _learned = 0;
    _whole_in_row = 0;
    _slower_in_row = 0;
}
