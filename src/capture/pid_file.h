#pragma once

#include <QString>

#include <optional>

// The file that keeps the analyser's process id between runs, so a later
// instance can end a child that a crash left behind. It is only ever read or
// written as a regular file of this user, opened without following a link and
// without waiting: whatever else sits at its path (a link, a pipe, a device,
// another account's file) is left alone.
class PidFile {
public:
    explicit PidFile(QString path) : _path(std::move(path)) {}

    const QString &path() const { return _path; }

    // The id written there, or nothing when there is no usable file or it
    // holds no decimal number (surrounding white space allowed).
    std::optional<qint64> read() const;
    // Replaces the content with `pid` in decimal, without a line break,
    // creating the file when missing. Throws CaptureError.
    void write(qint64 pid) const;

private:
    QString _path;
};
