#pragma once

#include <QtGlobal>

#include <atomic>

// A source of frame bytes: a named pipe or a child's standard output.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Reads until `size` bytes have come, the stream has ended, or `cancel` is
    // set (where the platform can notice it while waiting). Returns how many
    // bytes were read; fewer than `size` means the stream is over for us.
    virtual qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) = 0;
};
