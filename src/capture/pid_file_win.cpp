#include "capture/pid_file.h"

#include "capture/capture_error.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype MAX_CONTENT = 64;

// The per-user temporary folder holds the file on Windows; a link or junction
// there, or anything but a plain file, is still not followed.
bool is_plain_file_or_missing(const QString &path) {
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || info.isJunction())
        return false;
    return !info.exists() || info.isFile();
}

} // namespace

std::optional<qint64> PidFile::read() const {
    if (!is_plain_file_or_missing(_path))
        return std::nullopt;
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 pid = file.read(MAX_CONTENT).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(pid) : std::nullopt;
}

void PidFile::write(qint64 pid) const {
    if (!is_plain_file_or_missing(_path))
        throw CaptureError(
            QStringLiteral("%1 is not a regular file of this user; not using it").arg(_path));
    QFile file(_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QByteArray::number(pid)) < 0 || !file.flush())
        throw CaptureError(QStringLiteral("cannot write %1: %2").arg(_path, file.errorString()));
}
