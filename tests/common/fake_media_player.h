#pragma once

#include "media/core/base_audio_controller.h"

#include <QList>

// A scripted player: every answer the policy asks for is a field.
struct FakeMediaPlayer : MediaPlayer {
    explicit FakeMediaPlayer(QString player_id) : id(std::move(player_id)) { meta.song = id; }

    QString id;
    std::optional<bool> state;
    bool can = true;
    bool answers = true;
    bool command_ok = true;
    AudioMeta meta;
    QList<AudioCommand> commands;

    QString name() const override { return id; }
    QString display_name() const override { return id.toUpper(); }
    std::optional<bool> play_state() const override { return state; }
    bool can_play() const override { return can; }
    bool check_access() override { return answers; }
    std::optional<AudioMeta> read_meta() override { return meta; }
    bool send_command(AudioCommand command) override {
        commands.append(command);
        return command_ok;
    }
};

// Exposes the platform side of the controller: a test plays the platform,
// keeping the player list and reporting events.
class FakeAudioController : public BaseAudioController {
public:
    using BaseAudioController::BaseAudioController;

    QList<MediaPlayerPtr> players;
    QList<MediaPlayerPtr> watched;

    std::shared_ptr<FakeMediaPlayer> add(const QString &id) {
        auto p = std::make_shared<FakeMediaPlayer>(id);
        players.append(p);
        return p;
    }
    // Found on the bus later: row, probe, following.
    void appear(const MediaPlayerPtr &p) {
        if (!players.contains(p))
            players.append(p);
        on_player_appeared(p);
    }
    // Leaves the platform's list first, as the platforms report it.
    void vanish(const MediaPlayerPtr &p) {
        players.removeAll(p);
        on_player_vanished(p);
    }

    using BaseAudioController::manage_player;
    using BaseAudioController::on_player_metadata;
    using BaseAudioController::on_player_paused;
    using BaseAudioController::on_player_playing;
    using BaseAudioController::set_active_player;

protected:
    QList<MediaPlayerPtr> known_players() const override { return players; }
    void watch_player(const MediaPlayerPtr &p) override { watched.append(p); }
};
