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

    // No frame complete within `span` from now is wanted: a stream that
    // knows its writer's rhythm may read such frames late and throw them
    // away rather than hand them out.
    virtual void frames_unwanted_for(std::chrono::milliseconds span) { (void)span; }
};
