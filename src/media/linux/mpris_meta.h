#pragma once

#include "media/core/audio_meta.h"
#include "media/linux/cover_address.h"

#include <QString>

typedef struct _GVariant GVariant;

// Where YouTube's watch pages and thumbnails live. A watch address on the web
// host gets its cover from the thumbnail host, which is sharper than the
// browser's own art.
struct YouTubeHosts {
    QString web_host = QStringLiteral("www.youtube.com");
    QString thumbnail_host = QStringLiteral("i.ytimg.com");
};

// An MPRIS metadata dictionary (a{sv}) as a now-playing record; missing keys
// and values of an unexpected type leave their fields absent. `playing` is
// never set here. The art address is read by cover_from_art_url with
// `covers`.
AudioMeta parse_meta(GVariant *metadata, const YouTubeHosts &hosts = {},
                     const CoverOptions &covers = {});

// The video id of a YouTube watch address on `web_host`, when it has one.
std::optional<QString> youtube_video_id(const QString &url, const QString &web_host);
