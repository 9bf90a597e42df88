/*
 * Polls the platform's media sessions on the runner and turns differences into player events for
 * the base controller. Each pass compares the session list with the snapshots in _sessions and
 * emits queued signals; their handlers add and remove players or pass on playback changes. A
 * metadata change goes through a delayed timer thread instead, which waits for the runner to read
 * the texts and the cover. _lock guards _sessions, which the runner and the controller's thread
 * both use, while PollControl settles how the endless poll and the destructor meet. Nothing is
 * polled before start().
 */
#include "media/win/win_audio_controller.h"

#include "media/core/media_log.h"

#include <QDebug>

#include <cstdio>
#include <exception>

namespace {

QString describe(const std::exception_ptr &failure) {
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr; the pointer must not
        // be null.
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Runs one handler; a platform failure ends it with a diagnostic.
template <typename Work> void guarded(const char *what, Work &&work) {
    // Nothing may escape from here: the work runs in Qt slots and on timer threads, and an
    // exception leaving a thread's function would terminate the program.
    try {
        work();
    } catch (...) {
        qCWarning(lcMedia).noquote()
            << "Media session" << what << "failed:" << describe(std::current_exception());
    }
}

// The session travels with the task: a task left behind by a bounded wait may
// outlive the player that asked.
Task<std::optional<MediaProperties>> read_properties_task(MediaSessionPtr session) {
    co_return co_await session->try_get_media_properties();
}

Task<void> send_command_task(MediaSessionPtr session, AudioCommand command) {
    switch (command) {
    case AudioCommand::PLAY_PAUSE:
        co_await session->try_toggle_play_pause();
        break;
    case AudioCommand::NEXT_SONG:
        co_await session->try_skip_next();
        break;
    case AudioCommand::PREV_SONG:
        co_await session->try_skip_previous();
        break;
    }
}

} // namespace

// A session as the policy sees it. Its id is read once: it names the player
// for as long as the session exists.
class WinAudioController::SessionPlayer : public MediaPlayer {
public:
    // _id is read through the member _session, since the parameter has been moved from by then;
    // this relies on _session being declared before _id. A failing platform call makes the
    // constructor throw.
    SessionPlayer(WinAudioController *owner, MediaSessionPtr session)
        : _owner(owner), _session(std::move(session)), _id(_session->source_app_user_model_id()) {}

    const MediaSessionPtr &session() const { return _session; }

    QString name() const override { return _id; }
    QString display_name() const override { return _owner->get_player_name_from_app_id(_id); }

    // Closed, Opened, Changing and Stopped give no value, so callers can tell "neither" from
    // paused.
    std::optional<bool> play_state() const override {
        switch (_session->playback_status()) {
        case PlaybackStatus::Playing:
            return true;
        case PlaybackStatus::Paused:
            return false;
        default:
            return std::nullopt;
        }
    }

    // Blocks for the properties and then, in parse_meta, for the cover, each wait with its own
    // bound, so it must not run on the runner. A timeout here means no metadata; other failures
    // pass to the caller.
    std::optional<AudioMeta> read_meta() override {
        std::optional<MediaProperties> properties;
        try {
            properties = _owner->_async_manager.call_async(read_properties_task(_session),
                                                           _owner->_options.call_timeout);
        } catch (const AsyncTimeout &e) {
            qCWarning(lcMedia).noquote()
                << "Media session" << _id << "gave no properties:" << e.what();
            return std::nullopt;
        }
        if (!properties)
            return std::nullopt;
        return _owner->parse_meta(*properties);
    }

    // True means that the platform call completed, not that the player obeyed. After a timeout the
    // result is false, though the command may still take effect.
    bool send_command(AudioCommand command) override {
        try {
            _owner->_async_manager.call_async(send_command_task(_session, command),
                                              _owner->_options.call_timeout);
            return true;
        } catch (...) {
            qCWarning(lcMedia).noquote()
                << "Media session command failed:" << describe(std::current_exception());
            return false;
        }
    }

private:
    // Not owned: display_name, read_meta and send_command need the controller to be alive.
    WinAudioController *_owner;
    MediaSessionPtr _session;
    QString _id;
};

// Lets the destructor stop the endless poll: it wakes the wait between
// passes and then waits, within a bound, until the task has returned. The
// task touches the controller only inside a section (`enter`), never across
// an await; a section is refused once stopping is set, and the destructor
// takes the section lock before it returns, so a task still awaiting the
// platform then never reaches the controller again.
struct WinAudioController::PollControl {
    // Guards stopping, finished and wake. Where both locks are needed, section is taken first.
    std::mutex lock;
    std::condition_variable finished_changed;
    bool stopping = false;
    bool finished = false;
    // Ends the sleep between two passes; the poll puts a new one here before each sleep.
    Completion<void> wake;
    std::mutex section;

    bool is_stopping() {
        std::lock_guard guard(lock);
        return stopping;
    }
    // Owns the section lock, or nothing when the controller is going away.
    std::unique_lock<std::mutex> enter() {
        std::unique_lock held(section);
        // Checked after the section lock is held, so a stop set while waiting for that lock is
        // noticed.
        if (is_stopping())
            held.unlock();
        return held;
    }
    void finish() {
        std::lock_guard guard(lock);
        finished = true;
        finished_changed.notify_all();
    }
};

// A REMOVED report has a null session and is matched by id alone; status has meaning for PLAYBACK
// only.
struct WinAudioController::Report {
    enum Kind { ADDED, REMOVED, PLAYBACK, TIMELINE } kind;
    MediaSessionPtr session;
    QString id;
    PlaybackStatus status = PlaybackStatus::Closed;
};

WinAudioController::WinAudioController(Prefs &store, std::shared_ptr<MediaPlatform> platform,
                                       Options options, QObject *parent)
    : BaseAudioController(store, parent), _platform(std::move(platform)),
      _options(std::move(options)), _poll_interval(_options.poll_interval),
      _thumbnail_manager(std::make_shared<ThumbnailManager>(_async_manager, _options.cache_folder)),
      _meta_timers(std::make_unique<OneShotTimers>()) {
    // Queued signals copy their arguments through the meta-type system, so both types are
    // registered before the connections are made.
    qRegisterMetaType<MediaSessionPtr>();
    qRegisterMetaType<PlaybackStatus>();
    // Emitted on the runner, handled here.
    connect(this, &WinAudioController::_polling_sessions_modify, this,
            &WinAudioController::_on_sessions_modify, Qt::QueuedConnection);
    connect(this, &WinAudioController::_polling_playback_changed, this,
            &WinAudioController::_on_playback_changed, Qt::QueuedConnection);
    connect(this, &WinAudioController::_polling_meta_changed, this,
            &WinAudioController::_on_meta_changed, Qt::QueuedConnection);
}

WinAudioController::~WinAudioController() {
    if (_poll) {
        Completion<void> wake;
        {
            std::lock_guard guard(_poll->lock);
            _poll->stopping = true;
            // Copied under the same lock that sets stopping, so it is the completion the poll will
            // sleep on if it got past its own check.
            wake = _poll->wake;
        }
        // Resolved after the lock is released, because the woken poll needs that lock for its next
        // check.
        wake.resolve();
        std::unique_lock guard(_poll->lock);
        // Bounded, because the poll may be awaiting a platform call that resolving wake does not
        // end.
        if (!_poll->finished_changed.wait_for(guard, _options.call_timeout,
                                              [this] { return _poll->finished; }))
            qCWarning(lcMedia) << "The media sessions did not answer within"
                               << _options.call_timeout.count() << "ms; leaving their poll behind";
        // Must come before taking the section lock: a pass inside its section also takes this
        // lock, and holding it here would deadlock the two.
        guard.unlock();
        // A pass under way ends its section first; none begins after this.
        std::lock_guard section(_poll->section);
    }
    // Skips the readings still in their delay and waits for one under way, while the members it
    // uses still exist.
    _meta_timers.reset();
}

bool WinAudioController::start() {
    if (_poll)
        return true;
    _poll = std::make_shared<PollControl>();
    // The control block is shared, so it lasts as long as either side needs it; the controller
    // itself is not kept alive by the task.
    _async_manager.call_async_and_forget(_sessions_watcher_polling(_poll));
    return true;
}

void WinAudioController::wait_for_meta_readings() {
    _meta_timers->wait_idle();
}

Task<void> WinAudioController::_sessions_watcher_polling(std::shared_ptr<PollControl> control) {
    // Kept by the task itself: it may await the platform after the controller
    // is gone.
    std::shared_ptr<MediaPlatform> platform;
    std::chrono::milliseconds interval{};
    if (auto section = control->enter()) {
        platform = _platform;
        interval = _poll_interval;
    } else {
        // Each way out of the task has to call finish(), or the destructor waits out its whole
        // timeout.
        control->finish();
        co_return;
    }
    for (;;) {
        std::shared_ptr<MediaSessionManager> manager;
        std::exception_ptr failure;
        try {
            manager = co_await platform->request_session_manager();
        } catch (...) {
            // Kept for the report below; a failed request costs one pass and the poll goes on.
            failure = std::current_exception();
        }

        Completion<void> wake;
        {
            auto section = control->enter();
            if (!section)
                break;
            if (manager) {
                try {
                    auto [reports, cut_short] = _compare_pass(manager->get_sessions());
                    _emit_reports(reports);
                    // Reports found before the failure have been emitted by now; the failure
                    // itself is printed below.
                    failure = cut_short;
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            if (failure) {
                const QByteArray line = "Polling error: " + describe(failure).toUtf8() + '\n';
                std::fputs(line.constData(), stdout);
                std::fflush(stdout);
            }
            // The check and the publishing of wake share one lock. Either the destructor set
            // stopping first and the loop ends here, or it finds this wake and cuts the coming
            // sleep short.
            std::lock_guard guard(control->lock);
            if (control->stopping)
                break;
            control->wake = wake;
        }
        // Both locks are free again here; a section held across the sleep would block the
        // destructor.
        co_await AsyncManager::sleep_for(interval, wake);
    }
    control->finish();
}

// Strikes each listed session off the known ids; what is left over has vanished. With A and B
// stored and B and C listed, B is compared, C is reported as ADDED and A as REMOVED. _lock is held
// throughout, so the snapshots cannot change under the comparison.
std::pair<std::vector<WinAudioController::Report>, std::exception_ptr>
WinAudioController::_compare_pass(const QList<MediaSessionPtr> &sessions) {
    std::vector<Report> reports;
    std::lock_guard guard(_lock);
    try {
        QStringList known;
        for (const auto &[id, snapshot] : _sessions)
            known.append(id);
        for (const MediaSessionPtr &session : sessions) {
            const QString id = session->source_app_user_model_id();
            const qsizetype index = known.indexOf(id);
            if (index < 0) {
                // Nothing is stored here, so a session can be reported again until the queued
                // handler has added it. A second session with an id already struck off also lands
                // here; add_session_player refuses both kinds of repeat.
                reports.push_back(Report{Report::ADDED, session, id});
                continue;
            }
            known.removeAt(index);
            // Cannot be null: the id came from _sessions under the lock that is still held.
            AudioSession *snapshot = _find_locked(id);
            if (const std::optional<PlaybackStatus> status =
                    snapshot->is_changed_playback(*session))
                reports.push_back(Report{Report::PLAYBACK, session, id, *status});
            if (snapshot->is_changed_meta(*session))
                reports.push_back(Report{Report::TIMELINE, session, id});
        }
        for (const QString &id : known)
            reports.push_back(Report{Report::REMOVED, nullptr, id});
    } catch (...) {
        // The snapshots compared so far have taken their new values, so what
        // was found up to here is still reported; it would be lost otherwise.
        return {std::move(reports), std::current_exception()};
    }
    return {std::move(reports), nullptr};
}

// Runs on the runner inside the section but without _lock. The connections are queued, so the
// handlers run later on the controller's thread, in the order of the reports.
void WinAudioController::_emit_reports(const std::vector<Report> &reports) {
    for (const Report &report : reports) {
        switch (report.kind) {
        case Report::ADDED:
            Q_EMIT _polling_sessions_modify(report.session, report.id, true, QPrivateSignal());
            break;
        case Report::REMOVED:
            Q_EMIT _polling_sessions_modify(nullptr, report.id, false, QPrivateSignal());
            break;
        case Report::PLAYBACK:
            Q_EMIT _polling_playback_changed(report.session, report.status, QPrivateSignal());
            break;
        case Report::TIMELINE:
            Q_EMIT _polling_meta_changed(report.session, QPrivateSignal());
            break;
        }
    }
}

void WinAudioController::_on_sessions_modify(const MediaSessionPtr &session, const QString &id,
                                             bool add) {
    guarded("update", [&] {
        if (add)
            add_session_player(session);
        else
            remove_session_player(id);
    });
}

bool WinAudioController::add_session_player(const MediaSessionPtr &session) {
    const MediaPlayerPtr player = _make_player(session);
    const QString id = player->name();
    {
        std::lock_guard guard(_lock);
        // Spares a repeated report the platform reads below.
        if (_find_locked(id))
            return false;
    }
    // Reads the platform: done outside the lock.
    AudioSession snapshot = AudioSession::create(player, *session);
    {
        std::lock_guard guard(_lock);
        // Checked again because the lock was released during the reads; a second entry for one id
        // would break the lookup by id.
        if (_find_locked(id))
            return false;
        _sessions.emplace_back(id, std::move(snapshot));
    }
    // Comes after the snapshot is stored, so known_players() already lists the player, and outside
    // _lock, which that method takes.
    on_player_appeared(player);
    return true;
}

bool WinAudioController::remove_session_player(const QString &id) {
    MediaPlayerPtr player;
    {
        std::lock_guard guard(_lock);
        for (auto it = _sessions.begin(); it != _sessions.end(); ++it) {
            if (it->first == id) {
                // Keeps the player alive past the erase, so that the base class is told about the
                // same object it was given on appearance.
                player = it->second.player;
                _sessions.erase(it);
                break;
            }
        }
    }
    if (!player)
        return false;
    on_player_vanished(player);
    return true;
}

void WinAudioController::_on_playback_changed(const MediaSessionPtr &session,
                                              PlaybackStatus status) {
    // Other states, such as Stopped or Changing, change nothing here.
    guarded("playback update", [&] {
        if (status == PlaybackStatus::Playing)
            on_player_playing(_player_for(session));
        else if (status == PlaybackStatus::Paused)
            on_player_paused(_player_for(session));
    });
}

void WinAudioController::_on_meta_changed(const MediaSessionPtr &session) {
    MediaPlayerPtr player;
    // Looking up the player reads the session's id and can throw; player then stays null and no
    // reading is scheduled.
    guarded("metadata update", [&] { player = _player_for(session); });
    // The reading blocks, so it is left to a timer thread. The bare this is valid there because
    // the destructor joins the timers. Two changes in quick succession start two readings.
    if (player)
        _meta_timers->start(_options.meta_delay, [this, player] { _trigger_meta_changed(player); });
}

void WinAudioController::_trigger_meta_changed(const MediaPlayerPtr &player) {
    // Whether it is still the active player is decided now, not when the
    // change was seen.
    guarded("metadata reading", [&] { on_player_metadata(player); });
}

// Returns a copy in the order the players were added, which callers can walk without the lock.
QList<MediaPlayerPtr> WinAudioController::known_players() const {
    std::lock_guard guard(_lock);
    QList<MediaPlayerPtr> players;
    players.reserve(qsizetype(_sessions.size()));
    for (const auto &[id, snapshot] : _sessions)
        players.append(snapshot.player);
    return players;
}

// The flag is ignored: whichever state was entered, the metadata is read in the same way.
std::optional<AudioMeta> WinAudioController::meta_on_state_change(const MediaPlayerPtr &player,
                                                                  bool) {
    return get_player_meta(player);
}

// Compares ids, not pointers, because _make_player wraps the same session in a new object each
// time. A null player equals nothing, not even another null.
bool WinAudioController::same_player(const MediaPlayerPtr &a, const MediaPlayerPtr &b) const {
    return a && b && a->name() == b->name();
}

// The platform throws for an application it does not know, so the raw id serves as the name.
QString WinAudioController::get_player_name_from_app_id(const QString &id) const {
    try {
        return _platform->app_display_name(id);
    } catch (...) {
        return id;
    }
}

AudioMeta WinAudioController::parse_meta(const MediaProperties &properties) {
    AudioMeta meta;
    meta.song = properties.title;
    meta.artist = properties.artist;
    // Absent when there is no cover or its reading failed; title and artist are still returned.
    meta.cover_file = _thumbnail_manager->get_thumbnail_cached(properties);
    return meta;
}

// Prefers the stored player, so that events for one session carry the same object. For an id not
// stored, the new player is returned without being added. It is made before locking, as its
// constructor calls the platform.
MediaPlayerPtr WinAudioController::_player_for(const MediaSessionPtr &session) {
    const MediaPlayerPtr fresh = _make_player(session);
    std::lock_guard guard(_lock);
    if (AudioSession *stored = _find_locked(fresh->name()))
        return stored->player;
    return fresh;
}

MediaPlayerPtr WinAudioController::_make_player(const MediaSessionPtr &session) {
    return std::make_shared<SessionPlayer>(this, session);
}

// The caller must hold _lock and use the pointer only while holding it, since an add or remove may
// move or destroy the snapshot.
AudioSession *WinAudioController::_find_locked(const QString &id) {
    for (auto &[known_id, snapshot] : _sessions) {
        if (known_id == id)
            return &snapshot;
    }
    return nullptr;
}
