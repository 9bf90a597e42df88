#include "capture/fd_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

FdStream::FdStream(int fd) : _fd(fd) {
    const int flags = ::fcntl(_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK);
}

FdStream::~FdStream() {
    if (_fd >= 0)
        ::close(_fd);
}

qsizetype FdStream::read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) {
    qsizetype done = 0;
    while (done < size) {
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
        const ssize_t n = ::read(_fd, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
            // cava writes a frame a byte at a time: waking for every byte
            // cost about a thousand wake-ups a second while idle. The rest
            // of a frame follows within a fraction of a millisecond.
            if (done < size)
                std::this_thread::sleep_for(PARTIAL_WAIT);
        } else if (n == 0) {
            return done; // every writer has gone
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return done;
        }
    }
    return done;
}
