#include "capture/process_lookup.h"

#include <QFileInfo>

#include <string>

#include <windows.h>

namespace process_lookup {

namespace {

bool valid_pid(qint64 pid) {
    return pid > 0 && pid <= qint64(MAXDWORD);
}

} // namespace

std::optional<QString> process_name(qint64 pid) {
    if (!valid_pid(pid))
        return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return std::nullopt;
    std::wstring path(32768, L'\0');
    DWORD size = DWORD(path.size());
    const BOOL ok = QueryFullProcessImageNameW(process, 0, path.data(), &size);
    CloseHandle(process);
    if (!ok)
        return std::nullopt;
    return QFileInfo(QString::fromWCharArray(path.data(), int(size))).fileName();
}

bool parent_runs_this_program(qint64) {
    // Not looked up on Windows: the leftover step runs only at a capture's
    // first start, which a second instance, sent away by the single-instance
    // guard, never reaches.
    return false;
}

bool request_termination(qint64 pid) {
    if (!valid_pid(pid))
        return false;
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const BOOL ok = TerminateProcess(process, 1);
    CloseHandle(process);
    return ok != FALSE;
}

} // namespace process_lookup
