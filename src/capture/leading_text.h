#pragma once

#include "capture/byte_stream.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <chrono>

// The analyser's standard output as frames only. Some builds of cava print a
// line of text there before their first frame (cava 0.10 for Windows, at the
// first start of each user: "shader file is empty, creating default shader
// file"), and since frames carry no marker, every frame after it would be
// misread by the length of that line. At the start of the stream, lines of
// text are taken off: printable ASCII with a space and a few letters in it,
// ended by a line feed. The scan ends at the first byte that cannot be text;
// a frame of silence begins with such a byte (0), so the frames that follow
// are handed out from their first byte, and nothing once frames have begun
// is ever taken for text.
class LeadingTextStripper : public ByteStream {
public:
    explicit LeadingTextStripper(ByteStream &frames) : _frames(frames) {}

    qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &cancel) override;
    void frames_unwanted_for(std::chrono::milliseconds span) override {
        _frames.frames_unwanted_for(span);
    }

    // The lines taken off so far.
    const QStringList &lines() const { return _lines; }

private:
    // Reads to the first byte that cannot be text, dropping the text lines
    // before it; false when the stream ended first.
    bool _strip(const std::atomic<bool> &cancel);
    static bool _is_text_line(const QByteArray &line);

    ByteStream &_frames;
    bool _stripped = false;
    QByteArray _held; // read while scanning, not text: the beginning of the frames
    QStringList _lines;
};
