/*
 * Starts a program through posix_spawn with its standard streams rewired, then tracks, kills and
 * reaps it. The constructor collects file actions, signal attributes and arguments, spawns, and
 * keeps the process id and the pipe's read end. Later checks and kills go through Impl under its
 * mutex, which joins "not yet reaped" and "send the signal" into one step. An exited child keeps
 * its id until it is reaped, so a signal sent under that rule cannot reach a stranger.
 */
#include "capture/child_process.h"

#include "capture/capture_error.h"
#include "capture/fd_stream.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

struct ChildProcess::Impl {
    std::mutex mutex; // guards `reaped` against a kill racing the reap
    pid_t pid = -1;
    bool reaped = false;
    // Empty while the child runs, and also when it is gone but its status could not be collected.
    std::optional<int> exit_status;
    std::unique_ptr<FdStream> output;

    // With the mutex held.
    void note_exit(int status) {
        reaped = true;
        // An exit with status 3 is stored as 3, an end by SIGKILL (signal 9) as -9, so the sign
        // tells the two apart.
        if (WIFEXITED(status))
            exit_status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exit_status = -WTERMSIG(status);
    }
    // With the mutex held.
    bool poll_exit() {
        if (reaped)
            return true;
        int status = 0;
        // WNOHANG makes this return 0 while the child runs, which leaves `reaped` false. ECHILD
        // means there is no such child left to wait for: it counts as gone, without a status.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            note_exit(status);
        else if (r < 0 && errno == ECHILD)
            reaped = true;
        return reaped;
    }
};

namespace {

// Frees the action list on each way out of the constructor, including the throw after a failed
// spawn.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    posix_spawn_file_actions_t actions;
};

class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
        // The child starts with no blocked signals and default handlers, so a
        // termination request from a later instance reaches it whatever this
        // process has set up for itself.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        // The two setters only store their sets; without these flags the spawn would ignore them.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    posix_spawnattr_t attributes;
};

} // namespace

ChildProcess::ChildProcess(const ChildSpec &launch) : _impl(std::make_unique<Impl>()) {
    int out_pipe[2] = {-1, -1};
    // Close-on-exec keeps both ends out of other programs started meanwhile. The copy that dup2
    // makes on the child's standard output does not carry the flag, so that one survives.
    if (launch.pipe_stdout && ::pipe2(out_pipe, O_CLOEXEC) != 0)
        throw CaptureError(QStringLiteral("cannot create a pipe: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));

    // Actions are only recorded here and run in the child in the order added. Closing the higher
    // descriptors must therefore stay last, after dup2 has used the pipe's write end.
    SpawnActions files;
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The file must exist already, since the opens below do not create it, and its last path
    // component must not be a symbolic link. Output and error open it separately; O_APPEND puts
    // each write at the end, so they do not overwrite each other.
    const QByteArray messages = QFile::encodeName(launch.messages_path);
    if (launch.pipe_stdout)
        posix_spawn_file_actions_adddup2(&files.actions, out_pipe[1], STDOUT_FILENO);
    else if (!messages.isEmpty())
        posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, messages.constData(),
                                         O_WRONLY | O_APPEND | O_NOFOLLOW, 0);
    else
        posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!messages.isEmpty())
        posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, messages.constData(),
                                         O_WRONLY | O_APPEND | O_NOFOLLOW, 0);
    else if (launch.discard_stderr)
        posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Nothing else of ours goes along, not even a descriptor some library
    // opened without close-on-exec: a socket kept open in the child would hold
    // the link's port, a pipe end would keep a reader from seeing the end.
    posix_spawn_file_actions_addclosefrom_np(&files.actions, STDERR_FILENO + 1);
#endif
    SpawnAttributes attributes;

    const QByteArray program = QFile::encodeName(launch.program);
    QList<QByteArray> args{program};
    for (const QString &argument : launch.arguments)
        args.append(argument.toLocal8Bit());
    // These pointers lead into the byte arrays of `args`, which must be complete before this loop
    // and stay unchanged until the spawn returns.
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // "cava" is looked up on the search path; "/usr/bin/cava" and "./cava" are used as given.
    const bool search = !program.contains('/');
    pid_t pid = -1;
    const int error = search ? posix_spawnp(&pid, program.constData(), &files.actions,
                                            &attributes.attributes, argv.data(), environ)
                             : posix_spawn(&pid, program.constData(), &files.actions,
                                           &attributes.attributes, argv.data(), environ);
    // Our copy of the write end has to go, or reading would never see the end of the stream after
    // the child exits.
    if (launch.pipe_stdout)
        ::close(out_pipe[1]);
    // The spawn functions return the error code instead of setting errno. After a throw here the
    // destructor does not run, so the read end is closed by hand and nothing is ever signalled
    // with the -1 still in pid.
    if (error != 0) {
        if (launch.pipe_stdout)
            ::close(out_pipe[0]);
        throw CaptureError(QStringLiteral("cannot start %1: %2")
                               .arg(launch.program, QString::fromLocal8Bit(std::strerror(error))));
    }
    _impl->pid = pid;
    if (launch.pipe_stdout)
        _impl->output = std::make_unique<FdStream>(out_pipe[0]);
}

ChildProcess::~ChildProcess() {
    kill_and_wait();
}

qint64 ChildProcess::pid() const {
    // The number stays the same after the child has been reaped, when the system may give it to
    // another process.
    return _impl->pid;
}

bool ChildProcess::is_running() {
    std::lock_guard lock(_impl->mutex);
    return !_impl->poll_exit();
}

std::optional<int> ChildProcess::exit_status() {
    std::lock_guard lock(_impl->mutex);
    _impl->poll_exit();
    return _impl->exit_status;
}

std::optional<int> ChildProcess::wait_for_exit(int timeout_ms) {
    // waitpid has no timeout; the child is ours alone to reap, so polling it
    // is safe, and this is only used once a run is over anyway.
    constexpr int STEP_MS = 5;
    // The mutex is free during each sleep, so a kill can get in between. A timeout of 12 checks at
    // 0, 5, 10 and 15 ms and then gives up; a timeout of 0 checks once.
    for (int waited = 0;; waited += STEP_MS) {
        if (std::optional<int> status = exit_status(); status || waited >= timeout_ms)
            return status;
        ::usleep(STEP_MS * 1000);
    }
}

void ChildProcess::kill() {
    // Returns without waiting for the end; a later poll_exit or kill_and_wait does the reaping.
    std::lock_guard lock(_impl->mutex);
    if (!_impl->poll_exit())
        ::kill(_impl->pid, SIGKILL);
}

void ChildProcess::kill_and_wait() {
    // Held through the wait, so other callers block until the child is gone. A second call finds
    // `reaped` set and returns at once.
    std::lock_guard lock(_impl->mutex);
    if (_impl->poll_exit())
        return;
    ::kill(_impl->pid, SIGKILL);
    int status = 0;
    pid_t r = -1;
    // A signal handled by this process can interrupt the wait, which is then repeated. Any other
    // failure still marks the child as reaped, so its id is never signalled again.
    while ((r = ::waitpid(_impl->pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r == _impl->pid)
        _impl->note_exit(status);
    else
        _impl->reaped = true;
}

ByteStream *ChildProcess::output() {
    // The stream belongs to this object, so the pointer must not be used after the ChildProcess is
    // destroyed.
    return _impl->output.get();
}
