/*
 * Starts a child process on Windows with its standard streams wired as asked, and lets other
 * threads query or kill it while one reads its output. The constructor opens the inheritable
 * handles, passes them to the new process and closes its own copies, keeping the process handle
 * and, when piped, the read end. Queries and kills go through that process handle under one mutex.
 * Reading takes no lock, because a blocked read ends when another thread kills the child.
 */
#include "capture/child_process.h"

#include "capture/capture_error.h"

#include <QDir>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Quotes one argument so that the child's command-line parser gives it back
// unchanged (backslashes before a quote are doubled).
std::wstring quote_argument(const QString &argument) {
    const std::wstring arg = argument.toStdWString();
    // An empty argument is quoted too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    // The loop has no end condition because a run of backslashes at the very end still has to be
    // written out before leaving.
    for (auto it = arg.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != arg.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == arg.end()) {
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            // Doubled, plus one that escapes the quote itself: one backslash and a quote come out
            // as three backslashes and a quote.
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        quoted.push_back(*it);
    }
    quoted.push_back(L'"');
    return quoted;
}

// Call it straight after the failing call, since later system calls may overwrite the error code.
// Falls back to the bare number when the system has no text for it.
QString last_error_text() {
    const DWORD error = GetLastError();
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString result = text ? QString::fromWCharArray(text).trimmed() : QString::number(error);
    if (text)
        LocalFree(text);
    return result;
}

class HandleStream : public ByteStream {
public:
    explicit HandleStream(HANDLE handle) : _handle(handle) {}
    ~HandleStream() override { CloseHandle(_handle); }

    // An anonymous pipe cannot be waited on with a timeout; the read ends
    // when the child is killed and its end of the pipe closes.
    qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &) override {
        qsizetype done = 0;
        // ReadFile on a pipe returns as soon as some bytes are there, so a frame may take several
        // reads. If 100 of 400 bytes come before the pipe closes, the result is 100, which tells
        // the caller that the stream is over.
        while (done < size) {
            DWORD n = 0;
            if (!ReadFile(_handle, data + done, DWORD(size - done), &n, nullptr) || n == 0)
                break;
            done += n;
        }
        return done;
    }

private:
    HANDLE _handle;
};

} // namespace

struct ChildProcess::Impl {
    std::mutex mutex;
    PROCESS_INFORMATION info{};
    std::unique_ptr<HandleStream> output;
};

ChildProcess::ChildProcess(const ChildSpec &launch) : _impl(std::make_unique<Impl>()) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_read = nullptr;
    HANDLE out_write = nullptr;
    if (launch.pipe_stdout) {
        if (!CreatePipe(&out_read, &out_write, &inheritable, 0))
            throw CaptureError(QStringLiteral("cannot create a pipe: %1").arg(last_error_text()));
        // The child must not get the read end, even when the handle list below cannot be used.
        SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    }
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
    // The messages file, written from its end, which the caller reads while
    // the child still has it open. (Plain write access: the C runtime of a
    // child such as cava.exe loses what it writes to an append-only handle.)
    HANDLE messages = nullptr;
    if (!launch.messages_path.isEmpty()) {
        messages = CreateFileW(reinterpret_cast<const wchar_t *>(
                                   QDir::toNativeSeparators(launch.messages_path).utf16()),
                               GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               &inheritable, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (messages == INVALID_HANDLE_VALUE) {
            // Fetched before the handles are closed, which could change the last error.
            const QString error = last_error_text();
            if (out_read)
                CloseHandle(out_read);
            if (out_write)
                CloseHandle(out_write);
            CloseHandle(nul);
            throw CaptureError(
                QStringLiteral("cannot open %1: %2").arg(launch.messages_path, error));
        }
        SetFilePointer(messages, 0, nullptr, FILE_END);
    }
    // Our own standard error, when the child shares it, as an inheritable copy.
    HANDLE err = messages;
    // A messages file takes precedence over discard_stderr. If err stays null, standard error goes
    // to NUL.
    if (!messages && !launch.discard_stderr) {
        HANDLE own = GetStdHandle(STD_ERROR_HANDLE);
        if (own && own != INVALID_HANDLE_VALUE)
            DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &err, 0, TRUE,
                            DUPLICATE_SAME_ACCESS);
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    if (launch.hidden_window) {
        startup.StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
        startup.StartupInfo.wShowWindow = SW_HIDE;
    }
    startup.StartupInfo.hStdInput = nul;
    startup.StartupInfo.hStdOutput = launch.pipe_stdout ? out_write : messages ? messages : nul;
    startup.StartupInfo.hStdError = err ? err : nul;

    // Only these handles go to the child, not whatever else of ours happens
    // to be inheritable at this moment (another thread's pipe, a socket).
    std::vector<HANDLE> handles;
    // The messages file needs no entry of its own, since err is the same handle then. The vector
    // also serves for closing our copies later, so a handle must not be in it twice.
    for (HANDLE handle : {nul, out_write, err}) {
        if (handle && handle != INVALID_HANDLE_VALUE &&
            std::find(handles.begin(), handles.end(), handle) == handles.end())
            handles.push_back(handle);
    }
    SIZE_T list_size = 0;
    // This call just asks for the size of the list. The buffer and the handles vector must stay
    // unchanged until CreateProcessW returns, as the list points into them.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_buffer(list_size);
    auto *attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_buffer.data());
    const bool initialised =
        !handles.empty() && InitializeProcThreadAttributeList(attributes, 1, 0, &list_size);
    const bool listed =
        initialised &&
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                  handles.size() * sizeof(HANDLE), nullptr, nullptr);
    // Without a list the plain structure is used, and the child inherits every inheritable handle.
    startup.StartupInfo.cb = listed ? sizeof(STARTUPINFOEXW) : sizeof(STARTUPINFOW);
    if (listed)
        startup.lpAttributeList = attributes;

    std::wstring command_line = quote_argument(launch.program);
    for (const QString &argument : launch.arguments)
        command_line += L' ' + quote_argument(argument);

    const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr,
                                        !handles.empty(), listed ? EXTENDED_STARTUPINFO_PRESENT : 0,
                                        nullptr, nullptr, &startup.StartupInfo, &_impl->info);
    const QString error = started ? QString() : last_error_text();
    if (initialised)
        DeleteProcThreadAttributeList(attributes);
    // Our copy of the pipe's write end has to go, or reads would never see the end of the stream
    // after the child exits.
    for (HANDLE handle : handles)
        CloseHandle(handle);
    if (!started) {
        // The destructor does not run when the constructor throws, so the read end is closed here.
        if (out_read)
            CloseHandle(out_read);
        throw CaptureError(QStringLiteral("cannot start %1: %2").arg(launch.program, error));
    }
    CloseHandle(_impl->info.hThread);
    if (launch.pipe_stdout)
        _impl->output = std::make_unique<HandleStream>(out_read);
}

// The process goes first, then the stream, and its handle last. No thread may still be in
// read_full by then.
ChildProcess::~ChildProcess() {
    kill_and_wait();
    _impl->output.reset();
    CloseHandle(_impl->info.hProcess);
}

qint64 ChildProcess::pid() const {
    return qint64(_impl->info.dwProcessId);
}

bool ChildProcess::is_running() {
    std::lock_guard lock(_impl->mutex);
    return WaitForSingleObject(_impl->info.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<int> ChildProcess::exit_status() {
    std::lock_guard lock(_impl->mutex);
    DWORD code = 0;
    // The wait comes first because GetExitCodeProcess also succeeds for a running process, with a
    // placeholder code.
    if (WaitForSingleObject(_impl->info.hProcess, 0) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(_impl->info.hProcess, &code))
        return std::nullopt;
    // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
    return int(code);
}

std::optional<int> ChildProcess::wait_for_exit(int timeout_ms) {
    // Waits without the mutex, so that kill can get through meanwhile.
    WaitForSingleObject(_impl->info.hProcess, DWORD(timeout_ms));
    return exit_status();
}

// Returns without waiting for the end, so is_running may stay true for a moment. A child killed
// here reports exit status 1.
void ChildProcess::kill() {
    std::lock_guard lock(_impl->mutex);
    // The open process handle keeps the id from being reused, so this can
    // only ever reach our own child.
    if (WaitForSingleObject(_impl->info.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(_impl->info.hProcess, 1);
}

// Repeats the steps of kill, since calling it with the mutex held would deadlock. Other callers
// block until the process is gone.
void ChildProcess::kill_and_wait() {
    std::lock_guard lock(_impl->mutex);
    if (WaitForSingleObject(_impl->info.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(_impl->info.hProcess, 1);
    WaitForSingleObject(_impl->info.hProcess, INFINITE);
}

// The stream belongs to this object and must not be used after it.
ByteStream *ChildProcess::output() {
    return _impl->output.get();
}
