#include "capture/leading_text.h"

#include "capture/capture_log.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {

// Longer than any line cava prints; a longer printable run is frames.
constexpr qsizetype LONGEST_LINE = 512;
constexpr int FEWEST_LETTERS = 4;

bool printable(char c) {
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r';
}

} // namespace

bool LeadingTextStripper::_is_text_line(const QByteArray &line) {
    int letters = 0;
    for (char c : line)
        letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letters >= FEWEST_LETTERS && line.contains(' ');
}

bool LeadingTextStripper::_strip(const std::atomic<bool> &cancel) {
    for (;;) {
        char c = 0;
        if (_frames.read_full(&c, 1, cancel) < 1)
            return false;
        if (c == '\n' && _is_text_line(_held)) {
            const QString line = QString::fromLatin1(_held).trimmed();
            qCInfo(lcCapture).noquote() << "The analyser printed before its frames:" << line;
            _lines.append(line);
            _held.clear();
            continue;
        }
        _held.append(c);
        if (!printable(c) || _held.size() >= LONGEST_LINE)
            return true;
    }
}

qsizetype LeadingTextStripper::read_full(char *data, qsizetype size,
                                         const std::atomic<bool> &cancel) {
    qsizetype done = 0;
    if (!_stripped) {
        _stripped = true;
        if (!_strip(cancel)) {
            // Ended while scanning: what it held is all there is.
            done = std::min(size, _held.size());
            std::memcpy(data, _held.constData(), size_t(done));
            _held.remove(0, done);
            return done;
        }
    }
    if (!_held.isEmpty()) {
        done = std::min(size, _held.size());
        std::memcpy(data, _held.constData(), size_t(done));
        _held.remove(0, done);
        if (done == size)
            return done;
    }
    return done + _frames.read_full(data + done, size - done, cancel);
}
