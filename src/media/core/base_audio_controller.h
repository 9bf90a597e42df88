#pragma once

// The media controller's common part: switching mode, disallow list, the two
// signals, and the whole active-player policy. The policy is written once here
// against two small interfaces that each platform supplies:
//
//  * MediaPlayer, one object per desktop media player: its identifier, display
//    name, play state, whether it can play, the access probe, a reading of its
//    now-playing record and the playback commands. The policy tells players
//    apart by `same_player` (by default: the same MediaPlayer object), so a
//    platform keeps one wrapper per player for as long as it knows it.
//
//  * the protected virtuals of BaseAudioController:
//      known_players()        the players the platform currently follows, in
//                             the platform's order (rule 8 and 10 walk it);
//                             callable from any thread;
//      in_player_context()    whether the calling thread may ask players
//                             anything; default: every thread may;
//      post_to_player_context hands a piece of work to where players may be
//                             asked, without waiting for it; default: runs it
//                             right here;
//      watch_player(p)        begin following a player that passed the access
//                             probe (connect its events, hand it to a manager);
//      meta_on_state_change   the record sent when a player starts or pauses;
//                             default: its reading with `playing` forced;
//      same_player(a, b)      identity of two players;
//      start()                begin watching the platform.
//
// Threads. The policy runs in the player context: the platform reports its
// events there through the protected on_player_* handlers and manage_player(),
// and every question to a player is asked there. A platform whose players may
// hang (Linux: each is another process on the bus) gives the player context a
// thread of its own; the GUI thread and the phone link's listener then never
// wait for a player:
//  * exec_command, trigger_data_signal, set_active_player_by_name and the
//    player side of allow_player are handed over and return at once;
//  * get_meta_data, called outside the player context, returns the record last
//    published with meta_changed (with its play state) instead of asking;
//  * emit_current_sources, allow_player's result, the mode and the disallow
//    list come from state kept under `_lock`.
// Signals may therefore be emitted on the player context's thread; receivers
// on the GUI thread get them queued, in the order they were emitted.
//
// Locking: `_lock` (the controller's one lock) guards the active player, the
// published record, the mode and the disallow list, and a platform may guard
// its own player table with it. It is only ever held around field accesses:
// never while a signal is emitted, a player is asked anything, or a virtual is
// called.

#include "media/core/audio_command.h"
#include "media/core/audio_meta.h"
#include "media/core/audio_source.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

class Prefs;

// Thrown by a controller's constructor when the platform's media service
// cannot be reached at all (on Linux: no session bus); the app cannot follow
// any player then.
class MediaBusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Identifier: AudioSource.name and the names on the disallow list.
    virtual QString name() const = 0;
    virtual QString display_name() const = 0;
    // true when playing, false when paused, absent in any other state.
    virtual std::optional<bool> play_state() const = 0;
    virtual bool can_play() const { return true; }
    // Whether the player answers at all; a player that does not is never
    // followed and never made active.
    virtual bool check_access() { return true; }
    // The player's now-playing record without its play state; absent when the
    // platform has none to give.
    virtual std::optional<AudioMeta> read_meta() = 0;
    // Returns false when the platform call failed.
    virtual bool send_command(AudioCommand command) = 0;
};

using MediaPlayerPtr = std::shared_ptr<MediaPlayer>;

class BaseAudioController : public QObject {
    Q_OBJECT
public:
    enum Mode : int {
        SWITCH_PLAYER_AUTO = 1,
        ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT = 2,
        ACTIVE_UNTIL_CLOSED_THEN_WAIT = 3,
    };
    Q_ENUM(Mode)

    // Reads the mode and the disallow list from `store` once; every change is
    // written back to it. `store` must outlive the controller.
    explicit BaseAudioController(Prefs &store, QObject *parent = nullptr);
    ~BaseAudioController() override;

    // The stored disallow list as it is in the preferences now.
    QStringList get_disallowed_players() const;
    QStringList disallowed_players() const;

    Mode mode() const;
    bool is_mode(Mode mode) const;
    void set_mode(Mode mode);

    bool is_player_allowed(const QString &name) const;
    // `status` true blocks the player, false allows it. Returns whether it is
    // allowed afterwards; false without any change when no current player has
    // that name.
    bool allow_player(const QString &name, bool status);

    virtual bool start();
    void emit_current_sources();
    // Returns false only when the player's platform call failed while this
    // call waited for it (inside the player context). Outside it the command
    // is handed over and the result is true; a failure is then only logged.
    // With no active player nothing happens and the result is true.
    bool exec_command(AudioCommand command);
    std::optional<AudioMeta> get_meta_data();
    // True when a current player has that name; its activation is handed to
    // the player context.
    bool set_active_player_by_name(const QString &name);
    void trigger_data_signal();

    MediaPlayerPtr active_player() const;

Q_SIGNALS:
    void meta_changed(const OptionalAudioMeta &meta);
    void source_changed(const AudioSource &source, AudioSource::Action action);
    // The platform's media service, still unreached when the constructor
    // returned, turned out to be unreachable: no player can be followed.
    void unavailable(const QString &reason);

protected:
    // Platform hooks, see the comment at the top of this file.
    virtual QList<MediaPlayerPtr> known_players() const { return {}; }
    virtual bool in_player_context() const { return true; }
    virtual void post_to_player_context(std::function<void()> work);
    virtual void watch_player(const MediaPlayerPtr &player);
    virtual std::optional<AudioMeta> meta_on_state_change(const MediaPlayerPtr &player,
                                                          bool playing);
    virtual bool same_player(const MediaPlayerPtr &a, const MediaPlayerPtr &b) const;

    // Events reported by the platform, in the player context.
    // A player appeared: its row, then manage_player().
    void on_player_appeared(const MediaPlayerPtr &player);
    // Probes the player and, when it answers, follows it and makes it active
    // if none is. Players present at start come through here without a row.
    bool manage_player(const MediaPlayerPtr &player);
    void on_player_playing(const MediaPlayerPtr &player);
    void on_player_paused(const MediaPlayerPtr &player);
    // New metadata delivered with the event; the play state stays absent.
    void on_player_metadata(const MediaPlayerPtr &player, const AudioMeta &delivered);
    // New metadata to be read now, with the current play state.
    void on_player_metadata(const MediaPlayerPtr &player);
    // The player has left (or is leaving) the platform's list.
    void on_player_vanished(const MediaPlayerPtr &player);

    // The policy's building blocks.
    bool set_active_player(const MediaPlayerPtr &player);
    bool is_active_player(const MediaPlayerPtr &player) const;
    bool is_player_playing(const MediaPlayerPtr &player) const;
    bool is_player_can_play(const MediaPlayerPtr &player) const;
    bool check_player_access(const MediaPlayerPtr &player) const;
    AudioSource create_audio_source(const MediaPlayerPtr &player) const;
    MediaPlayerPtr get_player_by_name(const QString &name) const;
    // A player's reading with its current play state.
    std::optional<AudioMeta> get_player_meta(const MediaPlayerPtr &player) const;

    mutable std::mutex _lock;

private:
    bool _update_disallow_list(const QString &name, bool block);
    std::optional<AudioMeta> _active_meta() const;
    bool _send_to_active(AudioCommand command);
    // Keeps the record for get_meta_data's callers outside the player context,
    // then emits meta_changed with it.
    void _publish_meta(const std::optional<AudioMeta> &meta);

    Prefs &_prefs;
    Mode _mode = SWITCH_PLAYER_AUTO;
    QStringList _disallowed;
    MediaPlayerPtr _active;
    std::optional<AudioMeta> _published;
};
