#pragma once

#include "media/core/base_audio_controller.h"
#include "media/win/media_platform.h"

#include <optional>

// What the poll last saw of one session. The platform raises no events we
// can use across threads, so changes are found by comparing each pass with
// this: a new playback state, or a timeline whose start or end moved (the only
// sign of a new track that every player gives).
struct AudioSession {
    MediaPlayerPtr player; // the session as first seen
    PlaybackStatus playback_status = PlaybackStatus::Closed;
    TimeSpan end_time{};
    TimeSpan start_time{};

    // Reads the session's state now.
    static AudioSession create(MediaPlayerPtr player, const MediaSession &session);

    // The current state when it differs from the stored one (which takes it).
    std::optional<PlaybackStatus> is_changed_playback(const MediaSession &session);
    // True when the timeline's start or end differs (both are then stored).
    bool is_changed_meta(const MediaSession &session);
};
