/*
 * Gives FrameReader the clock, descriptor and sleep calls it needs, and serves `read_full` by
 * asking it for one frame after another into the caller's buffer. The descriptor is non-blocking,
 * so an empty pipe makes `read` return at once and waiting is left to `wait_readable`.
 */
#include "capture/fd_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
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
    // The capture reads whole frames; a read of part of one would leave the
    // frame reader no longer knowing where frames begin.
    Q_ASSERT(size % FrameReader::FRAME == 0);
    qsizetype done = 0;
    while (size - done >= FrameReader::FRAME) {
        const qsizetype n = _frames.read_frame(data + done, cancel);
        done += n;
        if (n < FrameReader::FRAME)
            return done;
    }
    return done;
}

PipeIo::Time FdStream::now() {
    return Clock::now();
}

qsizetype FdStream::available() {
    int bytes = 0;
    if (::ioctl(_fd, FIONREAD, &bytes) < 0)
        return -1;
    return bytes;
}

qsizetype FdStream::read(char *data, qsizetype size) {
    for (;;) {
        const ssize_t n = ::read(_fd, data, size_t(size));
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        // -1 means nothing to read yet, and the reader may try again; -2 is a real failure.
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}

int FdStream::wait_readable(std::chrono::milliseconds timeout) {
    pollfd waiting{_fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, int(timeout.count()));
    // An interrupted wait counts as a timeout, so the caller checks for a cancel and waits again.
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    return ready > 0 ? 1 : 0;
}

void FdStream::sleep_until(Time t) {
    std::this_thread::sleep_until(t);
}
