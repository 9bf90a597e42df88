#include "capture/named_pipe.h"

#include "capture/capture_error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace named_pipe {

namespace {

constexpr int WAIT_STEP_MS = 20;

QString system_error(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool is_own_fifo(const struct stat &info) {
    return S_ISFIFO(info.st_mode) && info.st_uid == ::geteuid();
}

CaptureError refused(const QString &path) {
    return CaptureError(
        QStringLiteral("%1 is not a named pipe of this user; not using it").arg(path));
}

} // namespace

std::unique_ptr<FdStream> open_for_reading(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(name.constData(), &before) != 0) {
        if (errno != ENOENT)
            throw CaptureError(
                QStringLiteral("cannot inspect %1: %2").arg(path, system_error(errno)));
        if (::mkfifo(name.constData(), 0600) != 0 && errno != EEXIST)
            throw CaptureError(
                QStringLiteral("cannot create %1: %2").arg(path, system_error(errno)));
        if (::lstat(name.constData(), &before) != 0)
            throw CaptureError(
                QStringLiteral("cannot inspect %1: %2").arg(path, system_error(errno)));
    }
    if (!is_own_fifo(before))
        throw refused(path);

    // Non-blocking, so opening does not wait for the writer; no links, and the
    // opened file must be the one inspected above.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        throw CaptureError(QStringLiteral("cannot open %1: %2").arg(path, system_error(errno)));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !is_own_fifo(opened) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino) {
        ::close(fd);
        throw refused(path);
    }
    return std::make_unique<FdStream>(fd);
}

bool wait_for_writer(const FdStream &pipe, const std::function<bool()> &keep_waiting) {
    for (;;) {
        // Until a writer has been there, a FIFO read end reports nothing at
        // all; after it, POLLIN for bytes or POLLHUP for a writer that left.
        pollfd waiting{pipe.fd(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, WAIT_STEP_MS);
        if (ready > 0) {
            if (waiting.revents & POLLIN)
                return true;
            return false;
        }
        if (ready < 0 && errno != EINTR)
            return false;
        if (!keep_waiting())
            return false;
    }
}

} // namespace named_pipe
