#pragma once

// Bytes that the link and the window take for a cover image: a JPEG's first
// three bytes, then random ones, `size` in all (fewer than three: only the
// beginning of that mark, so no image).
#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray cover_image_bytes(int size) {
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(QRandomGenerator::global()->bounded(256));
    const char mark[] = {'\xFF', '\xD8', '\xFF'};
    for (int i = 0; i < size && i < 3; ++i)
        out[i] = mark[i];
    return out;
}
