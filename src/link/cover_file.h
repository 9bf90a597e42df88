#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The whole content of a cover file that a media player names. Only a plain
// file of at most `max_bytes` is read: a FIFO, a device or a socket gives
// nothing, and looking at one never waits (opening a FIFO would wait for a
// writer for ever). A file on a network mount that hangs still holds the
// calling thread, so this runs on a worker. Any thread.
std::optional<QByteArray> read_cover_file(const QString &path, qint64 max_bytes);
