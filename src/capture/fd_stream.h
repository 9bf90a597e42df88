#pragma once

#include "capture/byte_stream.h"
#include "capture/frame_pace.h"

#include <chrono>

// A non-blocking file descriptor read with poll(), so a reader waiting for
// bytes also notices a cancel request within one poll interval, even if
// something else keeps the writing end open.
//
// cava writes a frame a byte at a time. Once its steady rhythm is known, the
// reader sleeps until the frame it wants is whole and takes it in one wake-up,
// sleeping past the frames nobody wants promptly (frames_unwanted_for); until
// then, and whenever the rhythm breaks, it waits for a frame's first bytes
// and then once more for the rest.
class FdStream : public ByteStream {
public:
    static constexpr int POLL_INTERVAL_MS = 100;
    // The longest a frame waits from its first bytes for the rest before the
    // reader takes each further piece as it comes.
    static constexpr std::chrono::microseconds PARTIAL_WAIT{1500};

    // Takes ownership of `fd` and switches it to non-blocking mode.
    explicit FdStream(int fd);
    ~FdStream() override;

    FdStream(const FdStream &) = delete;
    FdStream &operator=(const FdStream &) = delete;

    qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) override;
    void frames_unwanted_for(std::chrono::milliseconds span) override;
    std::chrono::milliseconds waited() const override { return _waited; }

    int fd() const { return _fd; }

private:
    using Clock = std::chrono::steady_clock;

    qsizetype _available() const;
    // Sleeps until the frame wanted next should be whole, if that can be
    // foretold; true when it then is.
    bool _sleep_until_foretold(qsizetype size, const std::atomic<bool> &cancel);
    // After a frame's first bytes at `began`: when to look again for the rest.
    Clock::time_point _rest_due(Clock::time_point began) const;

    int _fd;
    FramePace _pace;
    Clock::time_point _wanted_from{};
    std::chrono::milliseconds _waited{};
};
