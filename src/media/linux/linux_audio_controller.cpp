#include "media/linux/linux_audio_controller.h"

#include "media/linux/player_display_name.h"

#include <gio/gio.h>
#include <playerctl/playerctl.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <cstdio>

namespace {

struct GErrorDeleter {
    void operator()(GError *e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

QString take_message(GError *error) {
    ErrorPtr owned(error);
    return QString::fromUtf8(owned ? owned->message : "unknown error");
}

} // namespace

// One libplayerctl player. Its name is read once: MPRIS players keep it for
// their lifetime, and the policy asks for it often.
class LinuxAudioController::Player : public MediaPlayer {
public:
    explicit Player(PlayerctlPlayer *player) : _player(player) {
        gchar *name = nullptr;
        g_object_get(_player, "player-name", &name, nullptr);
        _name = QString::fromUtf8(name ? name : "");
        g_free(name);
        _display_name = player_display_name(_name);
    }
    ~Player() override { g_object_unref(_player); }

    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    PlayerctlPlayer *handle() const { return _player; }

    QString name() const override { return _name; }
    QString display_name() const override { return _display_name; }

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

    bool check_access() override {
        GError *error = nullptr;
        gchar *text = playerctl_player_print_metadata_prop(_player, nullptr, &error);
        g_free(text);
        if (error) {
            g_error_free(error);
            return false;
        }
        return true;
    }

    std::optional<AudioMeta> read_meta() override {
        // libplayerctl aborts the process when its metadata property cannot
        // be read (a player that has just left the bus and is not reported
        // gone yet). The probe takes the same path but reports the failure,
        // and nothing can change in between: both run in this one turn of
        // the main context.
        if (!check_access())
            return std::nullopt;
        GVariant *metadata = nullptr;
        g_object_get(_player, "metadata", &metadata, nullptr);
        AudioMeta meta = parse_meta(metadata, *hosts);
        if (metadata)
            g_variant_unref(metadata);
        return meta;
    }

    bool send_command(AudioCommand command) override {
        GError *error = nullptr;
        switch (command) {
        case AudioCommand::PLAY_PAUSE:
            playerctl_player_play_pause(_player, &error);
            break;
        case AudioCommand::NEXT_SONG:
            playerctl_player_next(_player, &error);
            break;
        case AudioCommand::PREV_SONG:
            playerctl_player_previous(_player, &error);
            break;
        }
        if (!error)
            return true;
        const QString message = take_message(error);
        std::fprintf(stderr, "Media command for %s failed: %s\n", qPrintable(_name),
                     qPrintable(message));
        return false;
    }

    const YouTubeHosts *hosts = nullptr;

private:
    PlayerctlPlayer *_player;
    QString _name;
    QString _display_name;
};

LinuxAudioController::LinuxAudioController(Prefs &store, QObject *parent)
    : BaseAudioController(store, parent), _invoker(this) {
    GError *error = nullptr;
    // libplayerctl only warns when there is no session bus and then never
    // reports a player; without a bus there is nothing to follow.
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
        throw MediaBusError(take_message(error).toStdString());
    g_object_unref(bus);
    _manager = playerctl_player_manager_new(&error);
    if (!_manager)
        throw MediaBusError(take_message(error).toStdString());
    if (error)
        g_error_free(error);
    g_signal_connect(_manager, "name-appeared", G_CALLBACK(_on_name_appeared), this);
    g_signal_connect(_manager, "player-vanished", G_CALLBACK(_on_player_vanished), this);
    _pump_glib_if_needed();
}

LinuxAudioController::~LinuxAudioController() {
    _invoker.release();
    g_signal_handlers_disconnect_by_data(_manager, this);
    for (const std::shared_ptr<Player> &p : std::as_const(_managed))
        g_signal_handlers_disconnect_by_data(p->handle(), this);
    g_object_unref(_manager);
}

void LinuxAudioController::_pump_glib_if_needed() {
    // Qt normally runs on GLib's default main context, and libplayerctl's
    // signals arrive with every turn of the event loop. When Qt was told not
    // to (QT_NO_GLIB), that context is serviced from a timer instead.
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (dispatcher && QByteArray(dispatcher->metaObject()->className()).contains("Glib"))
        return;
    _glib_pump.setInterval(20);
    QObject::connect(&_glib_pump, &QTimer::timeout, this, [] {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    });
    _glib_pump.start();
}

std::shared_ptr<LinuxAudioController::Player>
LinuxAudioController::_create_player(PlayerctlPlayerName *name) {
    GError *error = nullptr;
    PlayerctlPlayer *player = playerctl_player_new_from_name(name, &error);
    if (error)
        g_error_free(error);
    if (!player)
        return nullptr;
    auto wrapper = std::make_shared<Player>(player);
    wrapper->hosts = &youtube_hosts;
    return wrapper;
}

std::shared_ptr<LinuxAudioController::Player>
LinuxAudioController::_find(PlayerctlPlayer *player) const {
    return _managed.value(player);
}

bool LinuxAudioController::start() {
    GList *names = nullptr;
    g_object_get(_manager, "player-names", &names, nullptr);
    if (!names)
        return false;
    // Copied first: managing a player may run GLib code that changes the list.
    QList<PlayerctlPlayerName *> copies;
    for (GList *l = names; l; l = l->next)
        copies.append(playerctl_player_name_copy(static_cast<PlayerctlPlayerName *>(l->data)));
    for (PlayerctlPlayerName *name : copies) {
        if (std::shared_ptr<Player> player = _create_player(name))
            manage_player(player);
        playerctl_player_name_free(name);
    }
    return true;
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
}

QList<MediaPlayerPtr> LinuxAudioController::known_players() const {
    GList *players = nullptr;
    g_object_get(_manager, "players", &players, nullptr);
    QList<MediaPlayerPtr> out;
    for (GList *l = players; l; l = l->next) {
        if (std::shared_ptr<Player> p = _find(static_cast<PlayerctlPlayer *>(l->data)))
            out.append(p);
    }
    return out;
}

bool LinuxAudioController::run_in_player_context(const std::function<void()> &work) {
    return _invoker.run(work);
}

void LinuxAudioController::release_callers() {
    _invoker.release();
}

void LinuxAudioController::_on_name_appeared(PlayerctlPlayerManager *, PlayerctlPlayerName *name,
                                             void *self) {
    auto *ctl = static_cast<LinuxAudioController *>(self);
    if (std::shared_ptr<Player> player = ctl->_create_player(name))
        ctl->on_player_appeared(player);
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
        ctl->on_player_metadata(wrapper, parse_meta(metadata, ctl->youtube_hosts));
}
