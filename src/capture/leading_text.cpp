/*
 * Hands out a byte stream with the text lines at its start removed. The first read_full call scans
 * for them once and keeps the remaining bytes in _held; reads then empty _held before going back
 * to the stream below. A short read from below sets _ended for good, leaving only held bytes to
 * hand out.
 */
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

bool LeadingTextStripper::_is_text_line(QByteArrayView line) {
    int letters = 0;
    for (char c : line)
        letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letters >= FEWEST_LETTERS && line.contains(' ');
}

bool LeadingTextStripper::_read_chunk(QByteArray &to, const std::atomic<bool> &cancel) {
    char chunk[CHUNK];
    const qsizetype n = _frames.read_full(chunk, CHUNK, cancel);
    to.append(chunk, n);
    if (n < CHUNK)
        _ended = true;
    return n == CHUNK;
}

void LeadingTextStripper::_strip(const std::atomic<bool> &cancel) {
    QByteArray read;
    qsizetype line = 0; // where the line being looked at begins
    qsizetype at = 0;
    for (;;) {
        if (at == read.size()) {
            // Tested only once the bytes read are used up, so a run can pass the limit before it
            // ends the scan.
            if (_ended || at - line >= LONGEST_LINE)
                break;
            _read_chunk(read, cancel);
            continue;
        }
        const char c = read[at];
        // A line feed is not printable, so one closing a run that fails the text test ends the
        // scan, and that run stays in the output.
        if (c == '\n' && _is_text_line(QByteArrayView(read).sliced(line, at - line))) {
            const QString text = QString::fromLatin1(read.mid(line, at - line)).trimmed();
            qCInfo(lcCapture).noquote() << "The analyser printed before its frames:" << text;
            _lines.append(text);
            line = at + 1;
        } else if (!printable(c)) {
            break;
        }
        ++at;
    }
    _held = read.mid(line);
}

qsizetype LeadingTextStripper::read_full(char *data, qsizetype size,
                                         const std::atomic<bool> &cancel) {
    if (!_stripped) {
        _stripped = true;
        _strip(cancel);
    }
    qsizetype done = 0;
    while (done < size) {
        if (_held.isEmpty()) {
            if (_ended)
                break;
            // Aligned again (or never shifted): straight from the stream.
            if ((size - done) % CHUNK == 0) {
                const qsizetype n = _frames.read_full(data + done, size - done, cancel);
                if (n < size - done)
                    _ended = true;
                return done + n;
            }
            // If 70 bytes of text came off the first chunk, 58 are held: a 128-byte request takes
            // those plus 70 of a new chunk, leaving 58 again. A short last chunk is still handed
            // out.
            if (!_read_chunk(_held, cancel) && _held.isEmpty())
                break;
        }
        const qsizetype n = std::min(size - done, _held.size());
        std::memcpy(data + done, _held.constData(), size_t(n));
        _held.remove(0, n);
        done += n;
    }
    return done;
}
