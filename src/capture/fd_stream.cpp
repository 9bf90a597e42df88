#include "capture/fd_stream.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace std::chrono;

FdStream::FdStream(int fd) : _fd(fd) {
    const int flags = ::fcntl(_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK);
}

FdStream::~FdStream() {
    if (_fd >= 0)
        ::close(_fd);
}

void FdStream::frames_unwanted_for(milliseconds span) {
    _wanted_from = Clock::now() + span;
}

qsizetype FdStream::_available() const {
    int bytes = 0;
    if (::ioctl(_fd, FIONREAD, &bytes) < 0)
        return 0;
    return bytes;
}

bool FdStream::_sleep_until_foretold(qsizetype size, const std::atomic<bool> &cancel) {
    const Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> next = _pace.next_whole();
    if (!next)
        return false;
    if (*next < now) {
        // Late: the writer has stalled or changed its pace.
        _pace.lost();
        return false;
    }
    const std::optional<FramePace::Foretold> due = _pace.whole_at(std::max(now, _wanted_from));
    if (!due || due->whole - now > milliseconds(POLL_INTERVAL_MS) || cancel.load())
        return false;
    std::this_thread::sleep_until(due->whole);
    if (_available() >= size * due->frames)
        return true;
    _pace.lost();
    return false;
}

FdStream::Clock::time_point FdStream::_rest_due(Clock::time_point began) const {
    const Clock::time_point whole = began + FramePace::WRITE_ALLOWANCE;
    // A frame nobody wants promptly may wait for the next wanted one, so both
    // are taken in one wake-up.
    if (whole < _wanted_from) {
        if (const std::optional<FramePace::Foretold> due = _pace.whole_at(_wanted_from))
            return due->whole;
    }
    return std::min(whole, began + PARTIAL_WAIT);
}

qsizetype FdStream::read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) {
    _waited = {};
    // Waiting for the frame's first bytes wakes the reader once more than
    // sleeping until it is whole; the rhythm says when that is.
    const bool foretold = _available() < size && _sleep_until_foretold(size, cancel);
    bool seen_beginning = false;
    Clock::time_point began{};
    Clock::time_point rest_due{};
    qsizetype done = 0;
    while (done < size) {
        const bool empty = done == 0 && !foretold && _available() == 0;
        // Wait first: the writer is slower than we are, so a read attempt
        // before the wait would nearly always come back empty.
        pollfd waiting{_fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, POLL_INTERVAL_MS);
        if (ready < 0 && errno != EINTR)
            return done;
        if (ready <= 0) {
            if (cancel.load())
                return done;
            continue;
        }
        const Clock::time_point woke = Clock::now();
        const ssize_t n = ::read(_fd, data + done, size_t(size - done));
        if (n > 0) {
            if (done == 0) {
                began = woke;
                if (empty) {
                    _pace.began(woke);
                    seen_beginning = true;
                }
                rest_due = _rest_due(began);
            }
            done += n;
            // Waking for every byte of a trickled frame cost about a thousand
            // wake-ups a second; the rest follows within a fraction of a
            // millisecond. Past the first look, each piece is taken as it comes.
            if (done < size && woke < rest_due) {
                std::this_thread::sleep_until(rest_due);
                if (seen_beginning && rest_due > began + PARTIAL_WAIT && _available() >= size - done)
                    _waited = duration_cast<milliseconds>(rest_due - began -
                                                          FramePace::WRITE_ALLOWANCE);
                rest_due = began + PARTIAL_WAIT;
            }
        } else if (n == 0) {
            return done; // every writer has gone
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return done;
        }
    }
    if (!seen_beginning) {
        if (const std::optional<Clock::time_point> whole = _pace.next_whole())
            _waited = std::max(_waited, duration_cast<milliseconds>(Clock::now() - *whole));
        _pace.taken_unseen();
    }
    return done;
}
