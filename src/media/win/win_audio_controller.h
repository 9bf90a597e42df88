#pragma once

#include "media/core/base_audio_controller.h"
#include "media/win/async_manager.h"
#include "media/win/audio_session.h"
#include "media/win/media_platform.h"
#include "media/win/one_shot_timers.h"
#include "media/win/thumbnail_manager.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(MediaSessionPtr)
Q_DECLARE_METATYPE(PlaybackStatus)

struct WinAudioControllerOptions {
    std::chrono::milliseconds poll_interval{1000};
    // A timeline change is seen before the player has published the new
    // track's properties; they are read this long after.
    std::chrono::milliseconds meta_delay{200};
    QString cache_folder = QStringLiteral("thumbnail_cache");
    // The longest a caller waits for a session's answer (its properties, a
    // command), and the destructor for the poll to end.
    std::chrono::milliseconds call_timeout{2000};
};

// The media controller over the Windows media transport control sessions.
// One endless task on the runner polls the sessions; each pass is compared
// with the session table and its findings travel to this object's thread as
// the three private signals, whose handlers feed the active-player policy.
//
// Threads: the runner (the poll, and every platform request made through
// call_async), this object's thread (handlers, snapshots, display names), one
// short-lived thread per timeline change, and the phone link's listener
// (exec_command, trigger_data_signal). The session table and the active player
// are guarded by the base's `_lock`, which is never held while a signal is
// emitted or while anyone waits for the runner.
//
// A platform failure inside a handler ends that handler with a diagnostic on
// standard error. get_meta_data and trigger_data_signal pass it on to their
// caller; a failed command makes exec_command return false. A session that does
// not answer within call_timeout gives no record and fails its command, so a
// hung player never holds the GUI thread or the link's listener longer.
class WinAudioController : public BaseAudioController {
    Q_OBJECT
public:
    using Options = WinAudioControllerOptions;

    // The Windows Runtime's sessions; defined only in Windows builds.
    explicit WinAudioController(Prefs &store, QObject *parent = nullptr);
    WinAudioController(Prefs &store, std::shared_ptr<MediaPlatform> platform,
                       Options options = Options(), QObject *parent = nullptr);
    // Stops the poll and waits for it (within call_timeout), and for the
    // metadata readings.
    ~WinAudioController() override;

    // Starts the poll; its first pass reports every session as new.
    bool start() override;

    // Blocks until every delayed metadata reading started so far is done.
    void wait_for_meta_readings();

    // Stores a new session and reports it to the policy; false when its id is
    // already known.
    bool add_session_player(const MediaSessionPtr &session);
    // Forgets the session of that id and reports it gone; false when unknown.
    bool remove_session_player(const QString &id);

    // The application's display name, or the id itself when it has none.
    QString get_player_name_from_app_id(const QString &id) const;
    // song, artist and the cached cover file; never a cover address.
    AudioMeta parse_meta(const MediaProperties &properties);

    const ThumbnailManager &thumbnail_manager() const { return *_thumbnail_manager; }

Q_SIGNALS:
    // `session` when `add`, else the id of the session that is gone.
    void _polling_sessions_modify(const MediaSessionPtr &session, const QString &id, bool add,
                                  QPrivateSignal);
    void _polling_playback_changed(const MediaSessionPtr &session, PlaybackStatus status,
                                   QPrivateSignal);
    void _polling_meta_changed(const MediaSessionPtr &session, QPrivateSignal);

protected:
    QList<MediaPlayerPtr> known_players() const override;
    // The playing flag follows the session's state when the reading is made.
    std::optional<AudioMeta> meta_on_state_change(const MediaPlayerPtr &player,
                                                  bool playing) override;
    // Sessions are the same player when their ids are equal.
    bool same_player(const MediaPlayerPtr &a, const MediaPlayerPtr &b) const override;

private:
    class SessionPlayer;
    struct PollControl;
    struct Report;

    void _on_sessions_modify(const MediaSessionPtr &session, const QString &id, bool add);
    void _on_playback_changed(const MediaSessionPtr &session, PlaybackStatus status);
    void _on_meta_changed(const MediaSessionPtr &session);
    void _trigger_meta_changed(const MediaPlayerPtr &player);

    Task<void> _sessions_watcher_polling(std::shared_ptr<PollControl> control);
    // Compares one pass with the table; the reports it collected, and the
    // failure that cut it short, if any.
    std::pair<std::vector<Report>, std::exception_ptr>
    _compare_pass(const QList<MediaSessionPtr> &sessions);
    void _emit_reports(const std::vector<Report> &reports);

    // The stored player of that id, or a new one for the session.
    MediaPlayerPtr _player_for(const MediaSessionPtr &session);
    MediaPlayerPtr _make_player(const MediaSessionPtr &session);
    // Under _lock.
    AudioSession *_find_locked(const QString &id);

    const std::shared_ptr<MediaPlatform> _platform;
    const Options _options;
    const std::chrono::milliseconds _poll_interval;
    AsyncManager _async_manager;
    std::shared_ptr<ThumbnailManager> _thumbnail_manager;
    // Application user model id and snapshot, in the order first seen.
    std::vector<std::pair<QString, AudioSession>> _sessions;
    std::shared_ptr<PollControl> _poll;
    std::unique_ptr<OneShotTimers> _meta_timers;
};
