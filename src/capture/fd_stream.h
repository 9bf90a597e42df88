#pragma once

#include "capture/byte_stream.h"

#include <chrono>

// A non-blocking file descriptor read with poll(), so a reader waiting for
// bytes also notices a cancel request within one poll interval, even if
// something else keeps the writing end open.
class FdStream : public ByteStream {
public:
    static constexpr int POLL_INTERVAL_MS = 100;
    // How long a read that got part of what it wants waits before the next
    // attempt, so a writer that trickles gathers into a few wake-ups.
    static constexpr std::chrono::microseconds PARTIAL_WAIT{1500};

    // Takes ownership of `fd` and switches it to non-blocking mode.
    explicit FdStream(int fd);
    ~FdStream() override;

    FdStream(const FdStream &) = delete;
    FdStream &operator=(const FdStream &) = delete;

    qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) override;

    int fd() const { return _fd; }

private:
    int _fd;
};
