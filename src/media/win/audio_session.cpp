/*
 * Compares a session's playback status and timeline bounds with the last ones stored. create takes
 * the baseline, and each check stores the new values when they differ, so one change is reported
 * once.
 */
#include "media/win/audio_session.h"

AudioSession AudioSession::create(MediaPlayerPtr player, const MediaSession &session) {
    const PlaybackStatus status = session.playback_status();
    const TimelineProperties timeline = session.timeline_properties();
    // Values follow the struct's field order, end before start; both are TimeSpan, so a swap would
    // still compile.
    return AudioSession{std::move(player), status, timeline.end_time, timeline.start_time};
}

std::optional<PlaybackStatus> AudioSession::is_changed_playback(const MediaSession &session) {
    const PlaybackStatus status = session.playback_status();
    if (status == playback_status)
        return std::nullopt;
    playback_status = status;
    return status;
}

bool AudioSession::is_changed_meta(const MediaSession &session) {
    const TimelineProperties timeline = session.timeline_properties();
    if (timeline.start_time == start_time && timeline.end_time == end_time)
        return false;
    start_time = timeline.start_time;
    end_time = timeline.end_time;
    return true;
}
