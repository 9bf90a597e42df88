#pragma once

#include "link/cover_image.h"

#include <QString>
#include <QtGlobal>

#include <optional>


// Where a player's art address ("mpris:artUrl") leads: a web address that the
// phone fetches itself, or a local image file that is sent to it.
struct CoverAddress {
    std::optional<QString> cover_url;
    std::optional<QString> cover_file;
};

struct CoverOptions {
    // Embedded images ("data:" addresses) are written here, one file per
    // image; empty: they give no cover.
    QString folder;
    qint64 max_bytes = MAX_COVER_BYTES;
};

// "http(s)://..." is kept as it is; "file://" is a local-file URL whose
// escapes are decoded (a folder "My Album" arrives as "My%20Album"); a base64
// "data:image/..." address whose bytes are a cover image (link/cover_image.h)
// of at most `max_bytes` is written into the options' folder. Everything
// else, and every failure, gives no cover.
CoverAddress cover_from_art_url(const QString &art, const CoverOptions &options = {});
