#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>

// A source of frame bytes: a named pipe or a child's standard output.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Reads until `size` bytes have come, the stream has ended, or `cancel` is
    // set (where the platform can notice it while waiting). Returns how many
    // bytes were read; fewer than `size` means the stream is over for us.
    virtual qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) = 0;

    // No frame that is complete within `span` from now is wanted promptly: a
    // stream that knows its writer's rhythm may sleep past such frames and
    // hand them out later, marked by waited().
    virtual void frames_unwanted_for(std::chrono::milliseconds span) { (void)span; }
    // How long the frame just read had been complete before it was read, as
    // far as the stream can tell (zero when it cannot).
    virtual std::chrono::milliseconds waited() const { return {}; }
};
