#pragma once

#include "media/win/task.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ratio>
#include <stdexcept>

// The media-session operations of the Windows media transport controls that
// the session controller and the thumbnail cache use, one member per platform
// call. The Windows adapter implements them on the Windows Runtime; tests
// script them. Asynchronous operations are tasks that resume on the runner
// (AsyncManager); they are awaited only there. Every operation may throw (a
// PlatformError from the adapter) when the platform call fails.

// A failed platform call, with the platform's message.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The session's playback state. Only Playing and Paused mean something to the
// controller; the others are told apart from them and from each other.
enum class PlaybackStatus : int {
    Closed = 0,
    Opened = 1,
    Changing = 2,
    Stopped = 3,
    Playing = 4,
    Paused = 5,
};

// The platform's durations count 100 ns ticks.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct TimelineProperties {
    TimeSpan start_time{};
    TimeSpan end_time{};
};

// An opened cover thumbnail.
class ThumbnailStream {
public:
    virtual ~ThumbnailStream() = default;
    // The size the stream reports, when it reports one.
    virtual std::optional<quint64> size() const = 0;
    // Makes the one buffer that every later read goes through.
    virtual void create_buffer(quint32 capacity) = 0;
    // One read of up to `count` bytes (at most the buffer's capacity), with
    // read-ahead allowed; the bytes it delivered, copied out of the buffer.
    virtual Task<QByteArray> read(quint32 count) = 0;
};

// A reference to a cover thumbnail that has not been opened yet.
class Thumbnail {
public:
    virtual ~Thumbnail() = default;
    virtual Task<std::shared_ptr<ThumbnailStream>> open_read() = 0;
};

// The now-playing item's properties that the application reads.
struct MediaProperties {
    QString title;
    QString artist;
    QString album_title;
    std::shared_ptr<Thumbnail> thumbnail; // null when the item has none
};

// One media session: one application's media transport controls.
class MediaSession {
public:
    virtual ~MediaSession() = default;
    virtual QString source_app_user_model_id() const = 0;
    virtual PlaybackStatus playback_status() const = 0;
    virtual TimelineProperties timeline_properties() const = 0;
    // Absent when the session offers no properties.
    virtual Task<std::optional<MediaProperties>> try_get_media_properties() = 0;
    // Completion only: whether the player obeyed is not reported.
    virtual Task<void> try_toggle_play_pause() = 0;
    virtual Task<void> try_skip_next() = 0;
    virtual Task<void> try_skip_previous() = 0;
};

using MediaSessionPtr = std::shared_ptr<MediaSession>;

class MediaSessionManager {
public:
    virtual ~MediaSessionManager() = default;
    // The current sessions, in the platform's order.
    virtual QList<MediaSessionPtr> get_sessions() const = 0;
};

class MediaPlatform {
public:
    virtual ~MediaPlatform() = default;
    virtual Task<std::shared_ptr<MediaSessionManager>> request_session_manager() = 0;
    // The display name of the application with that user model id; throws
    // when the platform has no information about it. Synchronous.
    virtual QString app_display_name(const QString &app_user_model_id) = 0;
};
