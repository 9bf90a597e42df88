#pragma once

#include "media/core/base_audio_controller.h"
#include "media/linux/mpris_meta.h"
#include "media/linux/thread_invoker.h"

#include <QHash>
#include <QTimer>

#include <memory>
#include <stdexcept>

typedef struct _PlayerctlPlayer PlayerctlPlayer;
typedef struct _PlayerctlPlayerManager PlayerctlPlayerManager;
typedef struct _PlayerctlPlayerName PlayerctlPlayerName;
typedef struct _GVariant GVariant;

// MPRIS players through libplayerctl. Every libplayerctl object is used on the
// thread that created this controller (the GUI thread), where the GLib default
// main context delivers its signals; calls from other threads are carried
// there and waited for.
class LinuxAudioController : public BaseAudioController {
    Q_OBJECT
public:
    // Throws MediaBusError when the player manager cannot be created.
    explicit LinuxAudioController(Prefs &store, QObject *parent = nullptr);
    ~LinuxAudioController() override;

    bool start() override;
    void release_callers() override;

    YouTubeHosts youtube_hosts;

protected:
    QList<MediaPlayerPtr> known_players() const override;
    bool run_in_player_context(const std::function<void()> &work) override;
    void watch_player(const MediaPlayerPtr &player) override;

private:
    class Player;

    static void _on_name_appeared(PlayerctlPlayerManager *manager, PlayerctlPlayerName *name,
                                  void *self);
    static void _on_player_vanished(PlayerctlPlayerManager *manager, PlayerctlPlayer *player,
                                    void *self);
    static void _on_play(PlayerctlPlayer *player, int status, void *self);
    static void _on_pause(PlayerctlPlayer *player, int status, void *self);
    static void _on_metadata(PlayerctlPlayer *player, GVariant *metadata, void *self);

    std::shared_ptr<Player> _create_player(PlayerctlPlayerName *name);
    std::shared_ptr<Player> _find(PlayerctlPlayer *player) const;
    void _pump_glib_if_needed();

    PlayerctlPlayerManager *_manager = nullptr;
    // Wrappers of the players handed to the manager, by libplayerctl object.
    QHash<PlayerctlPlayer *, std::shared_ptr<Player>> _managed;
    ThreadInvoker _invoker;
    QTimer _glib_pump;
};
