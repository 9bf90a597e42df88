#include "link/cover_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

std::optional<QByteArray> read_cover_file(const QString &path, qint64 max_bytes) {
    // Pipes and devices are no files here; only their size is to be checked.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > max_bytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = std::min(file.size(), max_bytes);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), size);
    if (read < 0)
        return std::nullopt;
    bytes.truncate(qsizetype(read));
    return bytes;
}
