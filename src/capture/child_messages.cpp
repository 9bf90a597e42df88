#include "capture/child_messages.h"

#include "capture/capture_error.h"

#include <QDir>

#include <algorithm>

namespace {

// Enough for the last message or two of the analyser.
constexpr qint64 TAIL = 400;

// Drops terminal escapes: OSC (ESC ] ... BEL or ESC \) and CSI (ESC [ digits,
// ';' or '?', then a letter). By hand rather than with QRegularExpression:
// this runs on the capture's reader thread, and in the Windows program under
// wine that thread crashed as it ended, in freeing the per-thread JIT stack
// Qt's regular expressions keep (PCRE2's jit_stack_free).
QString without_escapes(const QString &text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\x1b' || i + 1 >= n) {
            out += text[i];
            continue;
        }
        const QChar kind = text[i + 1];
        if (kind == u']') {
            qsizetype j = i + 2;
            while (j < n && text[j] != u'\x07' && text[j] != u'\x1b')
                ++j;
            if (j < n && text[j] == u'\x07')
                i = j;
            else if (j + 1 < n && text[j + 1] == u'\\')
                i = j + 1;
            else
                out += text[i];
        } else if (kind == u'[') {
            qsizetype j = i + 2;
            while (j < n && (text[j].isDigit() || text[j] == u';' || text[j] == u'?'))
                ++j;
            if (j < n && text[j].isLetter() && text[j].unicode() < 128)
                i = j;
            else
                out += text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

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
    QString text = without_escapes(QString::fromLocal8Bit(_file->readAll()));
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text.simplified();
}
