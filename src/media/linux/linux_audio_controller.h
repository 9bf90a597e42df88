#pragma once

#include "media/core/base_audio_controller.h"
#include "media/linux/cover_address.h"
#include "media/linux/mpris_meta.h"

#include <QHash>
#include <QSet>

#include <memory>

typedef struct _PlayerctlPlayer PlayerctlPlayer;
typedef struct _PlayerctlPlayerManager PlayerctlPlayerManager;
typedef struct _PlayerctlPlayerName PlayerctlPlayerName;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

class PlayerThread;

struct LinuxAudioControllerOptions {
    YouTubeHosts youtube_hosts;
    // Empty folder: the "thumbnail_cache" folder in the configuration folder.
    CoverOptions covers;
    // How long a player may take to answer a question (the first look at a
    // new player, the access probe, a metadata read) before it counts as not
    // answering.
    int call_timeout_ms = 3000;
    // How long a command may go unanswered before its failure is logged.
    int command_timeout_ms = 5000;
    // How long construction waits for the session bus before it goes on and
    // follows the players once the bus answers. 0: it does not wait, and a
    // bus that fails is reported with `unavailable` (start() then cannot know
    // of players on the bus yet).
    int bus_wait_ms = 1000;
};

// MPRIS players through libplayerctl. Every player is another process that
// may hang or vanish at any moment, so all of libplayerctl, and the policy
// that asks the players, runs on a thread of its own with its own GLib main
// context (the player context); the GUI thread and the phone link's listener
// hand their calls over and never wait for a player. Questions to a player
// go out directly over D-Bus with a bounded wait: libplayerctl's own calls
// wait up to 25 s and end the process when a metadata read fails. A new
// player is first asked for its metadata without waiting; one that does not
// answer in time is left alone, because making a libplayerctl player for it
// would wait the full 25 s.
class LinuxAudioController : public BaseAudioController {
    Q_OBJECT
public:
    using Options = LinuxAudioControllerOptions;

    // Throws MediaBusError when the session bus or the player manager cannot
    // be reached within Options::bus_wait_ms; a bus that gives no answer by
    // then is waited for on the player thread, and a failure after that is
    // reported with `unavailable`. Never waits for a player.
    explicit LinuxAudioController(Prefs &store, QObject *parent = nullptr);
    LinuxAudioController(Prefs &store, Options options, QObject *parent = nullptr);
    // Cancels the calls still out and joins the player thread.
    ~LinuxAudioController() override;

    // Hands the take-over of the players on the bus to the player thread and
    // returns at once: false when no player was on the bus when this object
    // was made.
    bool start() override;

protected:
    QList<MediaPlayerPtr> known_players() const override;
    bool in_player_context() const override;
    void post_to_player_context(std::function<void()> work) override;
    void watch_player(const MediaPlayerPtr &player) override;

private:
    class Player;
    struct Shared;
    struct TakeOver;
    struct SetUpOutcome;

    static void _on_name_appeared(PlayerctlPlayerManager *manager, PlayerctlPlayerName *name,
                                  void *self);
    static void _on_player_vanished(PlayerctlPlayerManager *manager, PlayerctlPlayer *player,
                                    void *self);
    static void _on_play(PlayerctlPlayer *player, int status, void *self);
    static void _on_pause(PlayerctlPlayer *player, int status, void *self);
    static void _on_metadata(PlayerctlPlayer *player, GVariant *metadata, void *self);

    // All of these on the player thread.
    void _set_up(const std::shared_ptr<SetUpOutcome> &outcome);
    void _on_bus(GDBusConnection *bus, const QString &error,
                 const std::shared_ptr<SetUpOutcome> &outcome);
    void _take_down();
    void _take_over();
    void _continue_take_over(const std::shared_ptr<TakeOver> &batch);
    // Asks the named player for its metadata without waiting; `then` gets
    // whether it answered.
    void _first_look(PlayerctlPlayerName *name, std::function<void(bool answered)> then);
    GDBusConnection *_bus_for(PlayerctlPlayerName *name);
    bool _is_managed(const QString &instance) const;
    std::shared_ptr<Player> _create_player(PlayerctlPlayerName *name);
    std::shared_ptr<Player> _find(PlayerctlPlayer *player) const;
    void _refresh_known();

    std::shared_ptr<Shared> _shared;
    std::shared_ptr<PlayerThread> _thread;
    // Player thread only.
    PlayerctlPlayerManager *_manager = nullptr;
    GDBusConnection *_system_bus = nullptr;
    QHash<PlayerctlPlayer *, std::shared_ptr<Player>> _managed;
    // Instances whose first look is still out.
    QSet<QString> _looking;
    bool _stopped = false;
    bool _start_requested = false;
    // Set while constructing, read-only afterwards.
    bool _names_at_construction = false;
    // The managed players in the manager's order, for any thread; under _lock.
    QList<MediaPlayerPtr> _known;
};
