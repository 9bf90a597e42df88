#include "capture/child_messages.h"

#include "capture/capture_error.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Enough for the last message or two of the analyser.
constexpr qint64 TAIL = 400;

} // namespace

ChildMessages::ChildMessages(const QString &folder, const QString &pattern)
    : _file(std::make_unique<QTemporaryFile>(QDir(folder).filePath(pattern))) {
    if (!_file->open())
        throw CaptureError(
            QStringLiteral("cannot create a temporary file: %1").arg(_file->errorString()));
}

QString ChildMessages::last_words() const {
    const qint64 size = _file->size();
    if (size <= 0 || !_file->seek(std::max<qint64>(0, size - TAIL)))
        return {};
    static const QRegularExpression escapes(
        QStringLiteral("\x1b(\\][^\x07\x1b]*(\x07|\x1b\\\\)|\\[[0-9;?]*[A-Za-z])"));
    QString text = QString::fromLocal8Bit(_file->readAll()).remove(escapes);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text.simplified();
}
