#pragma once

#include <QString>

#include <optional>

// Inspection of other processes by id, for finding a child left behind by an
// earlier instance of the application.
namespace process_lookup {

// The process's name as the system reports it (Linux: the command name from
// /proc; Windows: the executable's file name), or nothing when there is no such
// process or it cannot be inspected.
std::optional<QString> process_name(qint64 pid);

// True when the process's parent is alive and runs this very program: the
// child of another running instance of the app, which is not a leftover.
bool parent_runs_this_program(qint64 pid);

// Asks the process to end (SIGTERM on Unix; terminates it on Windows).
// Returns false when that was not possible.
bool request_termination(qint64 pid);

} // namespace process_lookup
