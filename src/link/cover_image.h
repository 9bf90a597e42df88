#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

// What may leave this computer as a cover, or be shown as one: the bytes of
// an image in a format the app and the phone decode (JPEG, PNG, WebP, GIF,
// BMP), told by its first bytes, of at most MAX_COVER_BYTES. A player may
// name any file as its art ("file://~/.ssh/id_ed25519" as well as a
// picture), so anything else counts as no cover at all.
inline constexpr qint64 MAX_COVER_BYTES = 8LL * 1024 * 1024;

bool is_cover_image(QByteArrayView bytes);

// The file that a player names as its cover, when it is one (read with
// read_cover_file: a plain file only, never waiting on a FIFO). Any thread.
std::optional<QByteArray> read_cover_image(const QString &path);
