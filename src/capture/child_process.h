#pragma once

#include "capture/byte_stream.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What to start and how to wire its standard streams.
struct ChildSpec {
    // A path, or a bare name looked up on the search path.
    QString program;
    QStringList arguments;
    // Standard output: a pipe readable through `ChildProcess::output`, or discarded.
    bool pipe_stdout = false;
    // Standard error: discarded, or shared with ours.
    bool discard_stderr = false;
    // Standard output (unless piped) and error appended to this file instead,
    // so a child that ends early can be asked why.
    QString messages_path;
    // Keep any console window of the child out of sight (Windows).
    bool hidden_window = false;
};

// A started child process. `kill` and `is_running` may be called from any
// thread; the process is reaped only by this object, so its id can never be
// recycled while a kill might still be aimed at it.
class ChildProcess {
public:
    // Starts the program; throws CaptureError when it cannot be started.
    explicit ChildProcess(const ChildSpec &launch);
    // Kills the process if it still runs and waits for it.
    ~ChildProcess();

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    qint64 pid() const;
    bool is_running();
    // How the process ended, once it has: its exit status, or minus the number
    // of the signal that ended it (Unix). Nothing while it runs.
    std::optional<int> exit_status();
    // exit_status, after waiting up to `timeout_ms` for the process to end.
    std::optional<int> wait_for_exit(int timeout_ms);
    // Forced kill; does nothing once the process has exited.
    void kill();
    // Kills the process if needed and waits until it is gone.
    void kill_and_wait();
    // The child's standard output when it was piped, else null.
    ByteStream *output();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
