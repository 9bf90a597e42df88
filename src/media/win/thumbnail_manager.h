#pragma once

#include "media/win/async_manager.h"
#include "media/win/media_platform.h"

#include <QString>

#include <chrono>
#include <optional>

// Turns a session's cover thumbnail into a file in a cache folder, one file per
// track (named after its title, artist and album), so that covers can be sent
// and shown as files and each is read from the platform only once. A file
// that exists under a track's name is trusted as it is.
//
// get_thumbnail_cached and save_thumbnail wait for the runner: call them from
// any thread but the runner's.
class ThumbnailManager {
public:
    // The largest single read request, and the size assumed for a stream that
    // reports none.
    static constexpr quint32 READ_SIZE = 1048576;

    // A relative `cache_folder` lies in the configuration folder; the folder is
    // created when missing. A thumbnail that is not read within `bound` is
    // given up by its caller.
    explicit ThumbnailManager(AsyncManager async_manager = AsyncManager(),
                              const QString &cache_folder = QStringLiteral("thumbnail_cache"),
                              std::chrono::milliseconds bound = std::chrono::seconds(5));

    QString cache_folder() const { return _cache_folder; }

    // Keeps letters, anything with a numeric value, the space, "-", "_" and
    // "."; then drops trailing spaces.
    static QString safe_text(const QString &text);

    // The track's cover file: the cached one when it exists, else a fresh
    // reading of the thumbnail; absent when there is none or it failed.
    std::optional<QString> get_thumbnail_cached(const MediaProperties &properties);

    // Reads the thumbnail on the runner and writes it to `path` (default: the
    // track's file in the cache folder). The path written, or absent.
    std::optional<QString> save_thumbnail(const MediaProperties &properties,
                                          const std::optional<QString> &path = std::nullopt);

private:
    QString _generate_filename(const MediaProperties &properties) const;
    // Owns all it uses: a reading given up may finish after the manager is gone.
    static Task<std::optional<QString>> _read_thumbnail(MediaProperties properties, QString path);

    AsyncManager _async_manager;
    QString _cache_folder;
    std::chrono::milliseconds _bound;
};
