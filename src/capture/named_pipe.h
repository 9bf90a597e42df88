#pragma once

#include "capture/fd_stream.h"

#include <QString>

#include <functional>
#include <memory>

namespace named_pipe {

// Opens the FIFO at `path` for reading without waiting for a writer, creating
// it for this user alone when missing. Anything else found there (a
// plain file, a link, a FIFO of another user, who could feed or watch it) is
// refused with CaptureError.
std::unique_ptr<FdStream> open_for_reading(const QString &path);

// Waits until a writer has opened the pipe and sent its first bytes. Gives up,
// returning false, when `keep_waiting` says so (checked every few
// milliseconds) or when a writer came and went without sending anything.
bool wait_for_writer(const FdStream &pipe, const std::function<bool()> &keep_waiting);

} // namespace named_pipe
