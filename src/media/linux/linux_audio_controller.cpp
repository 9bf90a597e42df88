#include "media/linux/linux_audio_controller.h"

#include "media/core/media_log.h"
#include "media/linux/gerror_message.h"
#include "media/linux/mpris_calls.h"
#include "media/linux/player_display_name.h"
#include "media/linux/player_thread.h"
#include "media/linux/relay_player.h"
#include "prefs/definitions.h"

#include <gio/gio.h>
#include <playerctl/playerctl.h>

#include <QDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Relays of other players are neither probed nor listed.
bool is_relay_player(const PlayerctlPlayerName *name) {
    return is_relay_player(QString::fromUtf8(name->instance));
}

bool has_player_of_its_own(GList *names) {
    for (GList *l = names; l; l = l->next) {
        if (!is_relay_player(static_cast<const PlayerctlPlayerName *>(l->data)))
            return true;
    }
    return false;
}

const char *method_name(AudioCommand command) {
    switch (command) {
    case AudioCommand::PLAY_PAUSE:
        return "PlayPause";
    case AudioCommand::NEXT_SONG:
        return "Next";
    case AudioCommand::PREV_SONG:
        return "Previous";
    }
    return "PlayPause";
}

} // namespace

// What the players share with their controller, and may keep a little longer.
struct LinuxAudioController::Shared {
    Options options;
    GDBusConnection *session_bus = nullptr;
    GCancellable *cancellable = nullptr;
    std::weak_ptr<PlayerThread> thread;

    ~Shared() {
        if (session_bus)
            g_object_unref(session_bus);
        if (cancellable)
            g_object_unref(cancellable);
    }
};

// After how long a bus that has not answered yet is said to be slow, once.
constexpr guint SLOW_BUS_MS = 1000;

// How reaching the bus ended, for the constructor that waits a while for it.
struct LinuxAudioController::SetUpOutcome {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;      // the bus answered, or failed
    bool done_late = false; // the constructor no longer waits
    QString failure;
    bool names = false; // a player of its own was on the bus
};

// The players on the bus when start() ran, taken over in the manager's order
// as their first looks come back.
struct LinuxAudioController::TakeOver {
    std::vector<PlayerctlPlayerName *> names;
    std::vector<int> answered; // -1: not yet
    size_t next = 0;

    ~TakeOver() {
        for (PlayerctlPlayerName *name : names)
            playerctl_player_name_free(name);
    }
};

// One libplayerctl player. Its name is read once: MPRIS players keep it for
// their lifetime, and the policy asks for it often. Used on the player thread
// only, except for its names.
class LinuxAudioController::Player : public MediaPlayer {
public:
    Player(PlayerctlPlayer *player, const QString &instance, GDBusConnection *bus,
           std::shared_ptr<const Shared> shared)
        : _player(player), _instance(instance), _bus_name(mpris_bus_name(instance)),
          _bus(G_DBUS_CONNECTION(g_object_ref(bus))), _shared(std::move(shared)) {
        gchar *name = nullptr;
        g_object_get(_player, "player-name", &name, nullptr);
        _name = QString::fromUtf8(name ? name : "");
        g_free(name);
        _display_name = player_display_name(_name);
    }

    ~Player() override {
        // libplayerctl objects go where they were made, unless that thread is
        // gone (then nothing else touches them any more).
        PlayerctlPlayer *player = _player;
        const std::shared_ptr<PlayerThread> thread = _shared->thread.lock();
        if (!thread || thread->is_current() || !thread->post([player] { g_object_unref(player); }))
            g_object_unref(player);
        g_object_unref(_bus);
    }

    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    PlayerctlPlayer *handle() const { return _player; }
    QString instance() const { return _instance; }

    QString name() const override { return _name; }
    QString display_name() const override { return _display_name; }

    // Both from libplayerctl's cache of the player's properties: no call.
    std::optional<bool> play_state() const override {
        PlayerctlPlaybackStatus status = PLAYERCTL_PLAYBACK_STATUS_STOPPED;
        g_object_get(_player, "playback-status", &status, nullptr);
        if (status == PLAYERCTL_PLAYBACK_STATUS_PLAYING)
            return true;
        if (status == PLAYERCTL_PLAYBACK_STATUS_PAUSED)
            return false;
        return std::nullopt;
    }

    bool can_play() const override {
        gboolean can = FALSE;
        g_object_get(_player, "can-play", &can, nullptr);
        return can;
    }

    bool check_access() override { return _read().has_value(); }

    std::optional<AudioMeta> read_meta() override { return _read(); }

    // Handed to D-Bus without waiting for the answer; a failure is only
    // logged, as nobody waits for it.
    bool send_command(AudioCommand command) override {
        const char *method = method_name(command);
        // Sent on the player thread, which outlives every reply.
        PlayerThread *thread = _shared->thread.lock().get();
        thread->begin_call();
        call_mpris_player_method(
            _bus, _bus_name, method, _shared->options.command_timeout_ms, _shared->cancellable,
            [name = _name, method, thread, shared = _shared](const QString &error) {
                thread->end_call();
                // Cancelled: the application is quitting, nothing failed.
                if (!error.isEmpty() && !g_cancellable_is_cancelled(shared->cancellable))
                    qCWarning(lcMedia).noquote()
                        << "Media command" << method << "for" << name << "failed:" << error;
            });
        return true;
    }

private:
    std::optional<AudioMeta> _read() {
        QString error;
        const VariantPtr metadata = read_mpris_metadata(
            _bus, _bus_name, _shared->options.call_timeout_ms, _shared->cancellable, &error);
        if (!metadata) {
            qCInfo(lcMedia).noquote() << "no metadata from" << _bus_name << "-" << error;
            return std::nullopt;
        }
        return parse_meta(metadata.get(), _shared->options.youtube_hosts, _shared->options.covers);
    }

    PlayerctlPlayer *_player;
    QString _instance;
    QString _bus_name;
    GDBusConnection *_bus;
    std::shared_ptr<const Shared> _shared;
    QString _name;
    QString _display_name;
};

LinuxAudioController::LinuxAudioController(Prefs &store, QObject *parent)
    : LinuxAudioController(store, Options(), parent) {}

LinuxAudioController::LinuxAudioController(Prefs &store, Options options, QObject *parent)
    : BaseAudioController(store, parent), _shared(std::make_shared<Shared>()),
      _thread(std::make_shared<PlayerThread>()) {
    if (options.covers.folder.isEmpty())
        options.covers.folder = QDir(get_temp_dir()).filePath(QStringLiteral("thumbnail_cache"));
    _shared->options = std::move(options);
    _shared->cancellable = G_CANCELLABLE(g_object_ref(_thread->cancellable()));
    _shared->thread = _thread;

    // The bus is reached on the player thread without waiting there: a bus
    // daemon that accepts the connection but never answers (stopped) would
    // hold GLib's wait for ever. This thread waits a short while for the
    // outcome, so that a missing bus still fails here, and otherwise goes on;
    // the players are followed once the bus answers.
    auto outcome = std::make_shared<SetUpOutcome>();
    // Decided before the bus is asked, so that an answer that comes at once
    // goes the same way every time.
    outcome->done_late = _shared->options.bus_wait_ms <= 0;
    _thread->post([this, outcome] { _set_up(outcome); });
    if (outcome->done_late)
        return;
    std::unique_lock lock(outcome->mutex);
    outcome->cv.wait_for(lock, std::chrono::milliseconds(_shared->options.bus_wait_ms),
                         [&] { return outcome->done; });
    if (!outcome->done) {
        outcome->done_late = true;
        return;
    }
    if (!outcome->failure.isEmpty()) {
        lock.unlock();
        _thread->stop();
        throw MediaBusError(outcome->failure.toStdString());
    }
    _names_at_construction = outcome->names;
}

void LinuxAudioController::_set_up(const std::shared_ptr<SetUpOutcome> &outcome) {
    struct Call {
        LinuxAudioController *self;
        std::shared_ptr<SetUpOutcome> outcome;
    };
    // Not counted among the calls out: a bus that never answers never
    // completes it, and the thread must still be able to end. A callback
    // that comes after the thread has ended is never run.
    g_bus_get(
        G_BUS_TYPE_SESSION, _shared->cancellable,
        [](GObject *, GAsyncResult *result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call *>(data));
            GError *error = nullptr;
            GDBusConnection *bus = g_bus_get_finish(result, &error);
            call->self->_on_bus(bus, error ? take_message(error) : QString(), call->outcome);
        },
        new Call{this, outcome});

    // Said once, from here: the constructor has long returned. The source
    // goes with the thread's context, so it never outlives the controller.
    GSource *slow = g_timeout_source_new(SLOW_BUS_MS);
    g_source_set_callback(
        slow,
        [](gpointer data) -> gboolean {
            auto *waiting = static_cast<std::shared_ptr<SetUpOutcome> *>(data);
            std::lock_guard lock((*waiting)->mutex);
            if (!(*waiting)->done)
                qCWarning(lcMedia) << "The session bus does not answer yet; media players are"
                                      " followed once it does";
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<SetUpOutcome>(outcome),
        [](gpointer data) { delete static_cast<std::shared_ptr<SetUpOutcome> *>(data); });
    g_source_attach(slow, g_main_context_get_thread_default());
    g_source_unref(slow);
}

void LinuxAudioController::_on_bus(GDBusConnection *bus, const QString &error,
                                   const std::shared_ptr<SetUpOutcome> &outcome) {
    QString failure = error;
    bool names = false;
    if (_stopped) {
        if (bus)
            g_object_unref(bus);
        return;
    }
    if (bus) {
        _shared->session_bus = bus;
        GError *manager_error = nullptr;
        // libplayerctl only warns when there is no session bus and then never
        // reports a player; without a bus there is nothing to follow.
        _manager = playerctl_player_manager_new(&manager_error);
        if (!_manager) {
            failure = take_message(manager_error);
        } else {
            if (manager_error)
                g_error_free(manager_error);
            g_signal_connect(_manager, "name-appeared", G_CALLBACK(_on_name_appeared), this);
            g_signal_connect(_manager, "player-vanished", G_CALLBACK(_on_player_vanished), this);
            GList *list = nullptr;
            g_object_get(_manager, "player-names", &list, nullptr);
            names = has_player_of_its_own(list);
        }
    }
    bool waited_for = false;
    {
        std::lock_guard lock(outcome->mutex);
        waited_for = !outcome->done_late;
        outcome->done = true;
        outcome->failure = failure;
        outcome->names = names;
    }
    outcome->cv.notify_all();
    if (!failure.isEmpty()) {
        // Reported by the constructor when it still waits; later, to whoever
        // listens, since nothing can be followed. Sent from the controller's
        // own thread once its event loop runs: a bus that fails at once would
        // otherwise report it before the owner has connected to hear it.
        if (!waited_for)
            QMetaObject::invokeMethod(
                this, [this, failure] { Q_EMIT unavailable(failure); }, Qt::QueuedConnection);
        return;
    }
    if (_start_requested)
        _take_over();
}

LinuxAudioController::~LinuxAudioController() {
    _thread->stop([this] { _take_down(); });
}

void LinuxAudioController::_take_down() {
    _stopped = true;
    if (!_manager)
        return; // the bus never answered
    g_signal_handlers_disconnect_by_data(_manager, this);
    for (const std::shared_ptr<Player> &p : std::as_const(_managed))
        g_signal_handlers_disconnect_by_data(p->handle(), this);
    {
        std::lock_guard lock(_lock);
        _known.clear();
    }
    _managed.clear();
    g_object_unref(_manager);
    _manager = nullptr;
    if (_system_bus)
        g_object_unref(_system_bus);
    _system_bus = nullptr;
}

bool LinuxAudioController::in_player_context() const {
    return _thread->is_current();
}

void LinuxAudioController::post_to_player_context(std::function<void()> work) {
    _thread->post(std::move(work));
}

bool LinuxAudioController::start() {
    _thread->post([this] {
        // Before the bus has answered, the take-over waits for it.
        _start_requested = true;
        if (_manager)
            _take_over();
    });
    return _names_at_construction;
}

void LinuxAudioController::_take_over() {
    GList *names = nullptr;
    g_object_get(_manager, "player-names", &names, nullptr);
    auto batch = std::make_shared<TakeOver>();
    for (GList *l = names; l; l = l->next) {
        auto *name = static_cast<PlayerctlPlayerName *>(l->data);
        // One that appeared since construction is taken care of already.
        const QString instance = QString::fromUtf8(name->instance);
        if (!is_relay_player(name) && !_is_managed(instance) && !_looking.contains(instance))
            batch->names.push_back(playerctl_player_name_copy(name));
    }
    batch->answered.assign(batch->names.size(), -1);
    for (size_t i = 0; i < batch->names.size(); ++i) {
        _first_look(batch->names[i], [this, batch, i](bool answered) {
            batch->answered[i] = answered ? 1 : 0;
            _continue_take_over(batch);
        });
    }
}

void LinuxAudioController::_continue_take_over(const std::shared_ptr<TakeOver> &batch) {
    // In the manager's order, so the first player that answers is the one
    // made active; one that has not answered yet holds up those after it for
    // at most the call timeout.
    while (batch->next < batch->names.size() && batch->answered[batch->next] >= 0) {
        const size_t i = batch->next++;
        if (!batch->answered[i])
            continue;
        if (std::shared_ptr<Player> player = _create_player(batch->names[i]))
            manage_player(player);
    }
}

GDBusConnection *LinuxAudioController::_bus_for(PlayerctlPlayerName *name) {
    if (name->source != PLAYERCTL_SOURCE_DBUS_SYSTEM)
        return _shared->session_bus;
    if (!_system_bus) {
        GError *error = nullptr;
        _system_bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
        if (error)
            g_error_free(error);
    }
    return _system_bus;
}

void LinuxAudioController::_first_look(PlayerctlPlayerName *name,
                                       std::function<void(bool answered)> then) {
    GDBusConnection *bus = _bus_for(name);
    if (!bus) {
        then(false);
        return;
    }
    const QString instance = QString::fromUtf8(name->instance);
    const QString bus_name = mpris_bus_name(instance);
    _looking.insert(instance);
    // Both questions must be answered: the metadata is what the player is
    // followed for, and all of its properties at once are what making its
    // libplayerctl player waits for, without a bound. Asked side by side.
    struct Look {
        int out = 2;
        QString error;
    };
    auto look = std::make_shared<Look>();
    auto answer = [this, instance, bus_name, look, then = std::move(then)](const QString &error) {
        _thread->end_call();
        if (look->error.isEmpty())
            look->error = error;
        if (--look->out > 0 || _stopped)
            return;
        _looking.remove(instance);
        if (!look->error.isEmpty())
            qCWarning(lcMedia).noquote()
                << "Media player" << bus_name << "does not answer; not followed:" << look->error;
        then(look->error.isEmpty());
    };
    _thread->begin_call();
    read_mpris_metadata_async(bus, bus_name, _shared->options.call_timeout_ms, _shared->cancellable,
                              [answer](VariantPtr metadata, const QString &error) {
                                  answer(metadata ? QString()
                                         : error.isEmpty() ? QStringLiteral("no metadata")
                                                           : error);
                              });
    _thread->begin_call();
    read_mpris_player_properties_async(bus, bus_name, _shared->options.call_timeout_ms,
                                       _shared->cancellable, answer);
}

bool LinuxAudioController::_is_managed(const QString &instance) const {
    for (const std::shared_ptr<Player> &p : _managed) {
        if (p->instance() == instance)
            return true;
    }
    return false;
}

std::shared_ptr<LinuxAudioController::Player>
LinuxAudioController::_create_player(PlayerctlPlayerName *name) {
    GDBusConnection *bus = _bus_for(name);
    if (!bus)
        return nullptr;
    GError *error = nullptr;
    PlayerctlPlayer *player = playerctl_player_new_from_name(name, &error);
    if (error)
        g_error_free(error);
    if (!player)
        return nullptr;
    return std::make_shared<Player>(player, QString::fromUtf8(name->instance), bus, _shared);
}

std::shared_ptr<LinuxAudioController::Player>
LinuxAudioController::_find(PlayerctlPlayer *player) const {
    return _managed.value(player);
}

void LinuxAudioController::watch_player(const MediaPlayerPtr &player) {
    auto wrapper = std::static_pointer_cast<Player>(player);
    PlayerctlPlayer *handle = wrapper->handle();
    if (_managed.contains(handle))
        return;
    g_signal_connect(handle, "playback-status::playing", G_CALLBACK(_on_play), this);
    g_signal_connect(handle, "playback-status::paused", G_CALLBACK(_on_pause), this);
    g_signal_connect(handle, "metadata", G_CALLBACK(_on_metadata), this);
    _managed.insert(handle, wrapper);
    playerctl_player_manager_manage_player(_manager, handle);
    _refresh_known();
}

void LinuxAudioController::_refresh_known() {
    GList *players = nullptr;
    g_object_get(_manager, "players", &players, nullptr);
    QList<MediaPlayerPtr> out;
    for (GList *l = players; l; l = l->next) {
        if (std::shared_ptr<Player> p = _find(static_cast<PlayerctlPlayer *>(l->data)))
            out.append(p);
    }
    std::lock_guard lock(_lock);
    _known = std::move(out);
}

QList<MediaPlayerPtr> LinuxAudioController::known_players() const {
    std::lock_guard lock(_lock);
    return _known;
}

void LinuxAudioController::_on_name_appeared(PlayerctlPlayerManager *, PlayerctlPlayerName *name,
                                             void *self) {
    auto *ctl = static_cast<LinuxAudioController *>(self);
    if (is_relay_player(name))
        return;
    std::shared_ptr<PlayerctlPlayerName> copy(playerctl_player_name_copy(name),
                                              playerctl_player_name_free);
    ctl->_first_look(copy.get(), [ctl, copy](bool answered) {
        if (!answered)
            return;
        if (std::shared_ptr<Player> player = ctl->_create_player(copy.get()))
            ctl->on_player_appeared(player);
    });
}

void LinuxAudioController::_on_player_vanished(PlayerctlPlayerManager *, PlayerctlPlayer *player,
                                               void *self) {
    auto *ctl = static_cast<LinuxAudioController *>(self);
    const std::shared_ptr<Player> wrapper = ctl->_find(player);
    if (!wrapper)
        return;
    ctl->on_player_vanished(wrapper);
    g_signal_handlers_disconnect_by_data(player, ctl);
    ctl->_managed.remove(player);
    ctl->_refresh_known();
}

void LinuxAudioController::_on_play(PlayerctlPlayer *player, int, void *self) {
    auto *ctl = static_cast<LinuxAudioController *>(self);
    if (const std::shared_ptr<Player> wrapper = ctl->_find(player))
        ctl->on_player_playing(wrapper);
}

void LinuxAudioController::_on_pause(PlayerctlPlayer *player, int, void *self) {
    auto *ctl = static_cast<LinuxAudioController *>(self);
    if (const std::shared_ptr<Player> wrapper = ctl->_find(player))
        ctl->on_player_paused(wrapper);
}

void LinuxAudioController::_on_metadata(PlayerctlPlayer *player, GVariant *metadata, void *self) {
    auto *ctl = static_cast<LinuxAudioController *>(self);
    if (const std::shared_ptr<Player> wrapper = ctl->_find(player))
        ctl->on_player_metadata(wrapper, parse_meta(metadata, ctl->_shared->options.youtube_hosts,
                                                    ctl->_shared->options.covers));
}
