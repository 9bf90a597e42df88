#include "capture/pid_file.h"

#include "capture/capture_error.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More than any process id in decimal with some white space around it.
constexpr qsizetype MAX_CONTENT = 64;

// No link is followed (O_NOFOLLOW), and opening never waits: a pipe put at the
// path would otherwise hold the opening thread until someone opened its other
// end.
constexpr int OPEN_FLAGS = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    const int fd;
};

// A regular file of ours with no other name: a hard link made by another
// account would let it read or swap what we write.
bool is_own_regular_file(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           info.st_nlink == 1;
}

QString system_error(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<qint64> PidFile::read() const {
    const Descriptor file(::open(QFile::encodeName(_path).constData(), O_RDONLY | OPEN_FLAGS));
    if (file.fd < 0 || !is_own_regular_file(file.fd))
        return std::nullopt;
    char buffer[MAX_CONTENT];
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = QByteArray(buffer, qsizetype(n)).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(pid) : std::nullopt;
}

void PidFile::write(qint64 pid) const {
    // Not O_TRUNC: that would empty whatever is there before it is checked.
    const Descriptor file(
        ::open(QFile::encodeName(_path).constData(), O_WRONLY | O_CREAT | OPEN_FLAGS, 0600));
    if (file.fd < 0)
        throw CaptureError(QStringLiteral("cannot write %1: %2").arg(_path, system_error(errno)));
    if (!is_own_regular_file(file.fd))
        throw CaptureError(
            QStringLiteral("%1 is not a regular file of this user; not using it").arg(_path));
    const QByteArray text = QByteArray::number(pid);
    if (::ftruncate(file.fd, 0) != 0 ||
        ::write(file.fd, text.constData(), size_t(text.size())) != ssize_t(text.size()))
        throw CaptureError(QStringLiteral("cannot write %1: %2").arg(_path, system_error(errno)));
}
