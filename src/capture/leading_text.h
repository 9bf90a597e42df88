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

    // The stream below is read in whole frames only (a pipe's frame reader
    // wants them so); what a read brings beyond the frame asked for waits here.
    static constexpr qsizetype CHUNK = 128;

private:
    // Reads to the first byte that cannot be text, dropping the text lines
    // before it, and holds what it read after them.
    void _strip(const std::atomic<bool> &cancel);
    // One chunk from the stream below, appended to `to`; false at its end.
    bool _read_chunk(QByteArray &to, const std::atomic<bool> &cancel);
    static bool _is_text_line(QByteArrayView line);

    ByteStream &_frames;
    bool _stripped = false;
    bool _ended = false;
    QByteArray _held; // read from below, not handed out yet
    QStringList _lines;
};
