#pragma once

#include "capture/byte_stream.h"
#include "capture/frame_reader.h"

// A non-blocking file descriptor read with poll(), so a reader waiting for
// bytes also notices a cancel request within one poll interval, even if
// something else keeps the writing end open. Frames are read by a
// FrameReader, which keeps the wake-ups for a trickling writer few.
class FdStream : public ByteStream, private PipeIo {
public:
    // Takes ownership of `fd` and switches it to non-blocking mode.
    explicit FdStream(int fd);
    ~FdStream() override;

    FdStream(const FdStream &) = delete;
    FdStream &operator=(const FdStream &) = delete;

    // Whole frames only: `size` is a multiple of FrameReader::FRAME.
    qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) override;
    void frames_unwanted_for(std::chrono::milliseconds span) override {
        _frames.frames_unwanted_for(span);
    }

    int fd() const { return _fd; }

private:
    Time now() override;
    qsizetype available() override;
    qsizetype read(char *data, qsizetype size) override;
    int wait_readable(std::chrono::milliseconds timeout) override;
    void sleep_until(Time t) override;

    int _fd;
    FrameReader _frames{*this};
};
