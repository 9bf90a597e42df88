/*
 * Decides which desktop player is the active one and tells receivers about it. Platform events
 * enter through the on_player_* handlers, which compare the player with `_active`, may replace it
 * through set_active_player, and send the resulting record through _publish_meta. Public calls
 * from other threads either read state under `_lock` or post work to the player context. The mode
 * and the disallow list are changed in memory first and then written to the preferences. Since
 * `_lock` is not recursive, it must be released before calling a method that takes it, such as
 * active_player or is_player_allowed.
 */
#include "media/core/base_audio_controller.h"

#include "prefs/prefs.h"
#include "prefs/utils.h"

namespace {

// Guards the cast to Mode in the constructor: just 1, 2 and 3 pass.
bool is_mode_value(int value) {
    return value == BaseAudioController::SWITCH_PLAYER_AUTO ||
           value == BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT ||
           value == BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_WAIT;
}

} // namespace

BaseAudioController::BaseAudioController(Prefs &store, QObject *parent)
    : QObject(parent), _prefs(store) {
    // A signal queued to a receiver on another thread has its arguments copied, which needs their
    // types known to Qt's meta-object system.
    qRegisterMetaType<AudioMeta>();
    qRegisterMetaType<OptionalAudioMeta>();
    qRegisterMetaType<AudioSource>();
    qRegisterMetaType<AudioSource::Action>();

    const std::optional<int> stored =
        toInt(_prefs.get_raw(PrefsKey::SOURCES_MODE).value_or(QString()), std::nullopt);
    // A missing, unreadable or unknown number falls back to automatic switching; a stored 7, for
    // example, fails is_mode_value.
    _mode = stored && is_mode_value(*stored) ? Mode(*stored) : SWITCH_PLAYER_AUTO;
    _disallowed = get_disallowed_players();
}

BaseAudioController::~BaseAudioController() = default;

QStringList BaseAudioController::get_disallowed_players() const {
    const QString text = _prefs.get_raw(PrefsKey::DISALLOWED_PLAYERS).value_or(QString()).trimmed();
    // Without this test, splitting an empty text would give a list with one empty name instead of
    // an empty list.
    if (text.isEmpty())
        return {};
    // Pieces are kept as they are, empty ones included: the list round-trips
    // exactly what was stored.
    return text.split(u',', Qt::KeepEmptyParts);
}

QStringList BaseAudioController::disallowed_players() const {
    std::lock_guard lock(_lock);
    return _disallowed;
}

BaseAudioController::Mode BaseAudioController::mode() const {
    std::lock_guard lock(_lock);
    return _mode;
}

bool BaseAudioController::is_mode(Mode value) const {
    return mode() == value;
}

void BaseAudioController::set_mode(Mode value) {
    {
        // The inner scope releases the lock before the preferences are written.
        std::lock_guard lock(_lock);
        _mode = value;
    }
    _prefs.set(PrefsKey::SOURCES_MODE, QString::number(int(value)));
}

bool BaseAudioController::is_player_allowed(const QString &name) const {
    std::lock_guard lock(_lock);
    return !_disallowed.contains(name);
}

// Blocking a listed name adds no second entry, while allowing removes every duplicate of it. The
// return value is the state after the change.
bool BaseAudioController::_update_disallow_list(const QString &name, bool block) {
    QString joined;
    bool allowed = false;
    {
        std::lock_guard lock(_lock);
        const bool listed = _disallowed.contains(name);
        if (block && !listed)
            _disallowed.append(name);
        else if (!block && listed)
            _disallowed.removeAll(name);
        // The joined text and the answer are taken under the same lock as the change, so both
        // describe the same list.
        joined = _disallowed.join(u',');
        allowed = !_disallowed.contains(name);
    }
    // Written in every case, changed or not.
    _prefs.set(PrefsKey::DISALLOWED_PLAYERS, joined);
    return allowed;
}

bool BaseAudioController::allow_player(const QString &name, bool status) {
    const MediaPlayerPtr player = get_player_by_name(name);
    if (!player)
        return false;
    const bool allowed = _update_disallow_list(name, status);
    // Activating asks the player (the access probe), so the rest happens in
    // the player context; the answer above is already certain.
    post_to_player_context([this, player, allowed] {
        // Blocking the active player leaves no player active; no successor is looked for. Allowing
        // a player makes it active only when the place is free, so it never pushes out another.
        if (!allowed) {
            if (is_active_player(player))
                set_active_player(nullptr);
        } else if (!active_player()) {
            set_active_player(player);
        }
        // Built after the activation above, so the row carries the final active and disallowed
        // flags.
        Q_EMIT source_changed(create_audio_source(player), AudioSource::CHANGED);
    });
    return allowed;
}

// The common part has no platform to watch; a platform overrides this.
bool BaseAudioController::start() {
    return false;
}

// Repeats the rows of players already followed, as ADDED, on the calling thread, so a listener
// that connected late can fill its list.
void BaseAudioController::emit_current_sources() {
    for (const MediaPlayerPtr &player : known_players())
        Q_EMIT source_changed(create_audio_source(player), AudioSource::ADDED);
}

bool BaseAudioController::exec_command(AudioCommand command) {
    if (in_player_context())
        return _send_to_active(command);
    post_to_player_context([this, command] { _send_to_active(command); });
    return true;
}

bool BaseAudioController::_send_to_active(AudioCommand command) {
    // The active player is read where it is used: it may have changed while
    // the command was on its way.
    const MediaPlayerPtr player = active_player();
    return !player || player->send_command(command);
}

std::optional<AudioMeta> BaseAudioController::get_meta_data() {
    if (in_player_context())
        return _active_meta();
    std::lock_guard lock(_lock);
    return _published;
}

void BaseAudioController::_publish_meta(const std::optional<AudioMeta> &meta) {
    // Only this copy is completed with a play state; the signal below carries `meta` as it was
    // passed in.
    std::optional<AudioMeta> kept = meta;
    // `playing` is an optional, so this asks whether a state is present: a paused record (false)
    // is left alone.
    if (kept && !kept->playing) {
        // A record delivered with a metadata change has no play state; the
        // callers of get_meta_data expect it.
        if (const MediaPlayerPtr player = active_player())
            kept->playing = player->play_state();
    }
    {
        // Stored before the signal goes out, so a receiver that calls get_meta_data in response
        // finds this record or a newer one.
        std::lock_guard lock(_lock);
        _published = std::move(kept);
    }
    Q_EMIT meta_changed(meta);
}

std::optional<AudioMeta> BaseAudioController::_active_meta() const {
    const MediaPlayerPtr player = active_player();
    if (!player)
        return std::nullopt;
    return get_player_meta(player);
}

std::optional<AudioMeta> BaseAudioController::get_player_meta(const MediaPlayerPtr &player) const {
    std::optional<AudioMeta> meta = player->read_meta();
    if (meta)
        meta->playing = player->play_state();
    return meta;
}

bool BaseAudioController::set_active_player_by_name(const QString &name) {
    // The name is looked up now, but set_active_player may still refuse later, for a blocked or
    // silent player; true does not promise an activation.
    const MediaPlayerPtr player = get_player_by_name(name);
    if (!player)
        return false;
    post_to_player_context([this, player] { set_active_player(player); });
    return true;
}

void BaseAudioController::trigger_data_signal() {
    // Read and sent from where the players' own events are sent: a record
    // read there but sent from another thread could reach the receivers after
    // a newer one that a player event sent meanwhile.
    post_to_player_context([this] { _publish_meta(_active_meta()); });
}

// Hands out a shared pointer, so the player stays alive for the caller even if another one becomes
// active meanwhile.
MediaPlayerPtr BaseAudioController::active_player() const {
    std::lock_guard lock(_lock);
    return _active;
}

// The default runs the work before returning, so a caller must not hold `_lock` here: the work
// usually takes it.
void BaseAudioController::post_to_player_context(std::function<void()> work) {
    work();
}

void BaseAudioController::watch_player(const MediaPlayerPtr &) {}

// The play state comes from the event and not from play_state(). Without a reading there is no
// record to put it in, and the result is absent.
std::optional<AudioMeta> BaseAudioController::meta_on_state_change(const MediaPlayerPtr &player,
                                                                   bool playing) {
    std::optional<AudioMeta> meta = player->read_meta();
    if (meta)
        meta->playing = playing;
    return meta;
}

bool BaseAudioController::same_player(const MediaPlayerPtr &a, const MediaPlayerPtr &b) const {
    return a == b;
}

// Null never counts as active, even while no player is active.
bool BaseAudioController::is_active_player(const MediaPlayerPtr &player) const {
    const MediaPlayerPtr active = active_player();
    return active && player && same_player(active, player);
}

bool BaseAudioController::is_player_playing(const MediaPlayerPtr &player) const {
    // Both paused and an absent state compare unequal to true.
    return player && player->play_state() == true;
}

bool BaseAudioController::is_player_can_play(const MediaPlayerPtr &player) const {
    return player->can_play() && is_player_allowed(player->name());
}

bool BaseAudioController::check_player_access(const MediaPlayerPtr &player) const {
    return player->check_access();
}

AudioSource BaseAudioController::create_audio_source(const MediaPlayerPtr &player) const {
    AudioSource source;
    source.name = player->name();
    source.display_name = player->display_name();
    source.active = is_active_player(player);
    source.disallowed = !is_player_allowed(source.name);
    return source;
}

// The first match in the platform's order wins when several players share a name.
MediaPlayerPtr BaseAudioController::get_player_by_name(const QString &name) const {
    for (const MediaPlayerPtr &player : known_players()) {
        if (player->name() == name)
            return player;
    }
    return nullptr;
}

// Null clears the active player and publishes an absent record. Any other player is refused, with
// nothing changed, when it is blocked, already active or silent; the access probe comes last
// because it has to ask the player. False can therefore also mean that the player was active
// before.
bool BaseAudioController::set_active_player(const MediaPlayerPtr &player) {
    if (!player) {
        {
            std::lock_guard lock(_lock);
            _active.reset();
        }
        _publish_meta(_active_meta());
        return true;
    }
    if (!is_player_allowed(player->name()) || is_active_player(player) ||
        !check_player_access(player))
        return false;
    {
        std::lock_guard lock(_lock);
        _active = player;
    }
    // Sent after `_active` is replaced, so the row already says active.
    Q_EMIT source_changed(create_audio_source(player), AudioSource::CHANGED);
    _publish_meta(_active_meta());
    return true;
}

void BaseAudioController::on_player_appeared(const MediaPlayerPtr &player) {
    // The row comes first, even for a player that then fails the probe.
    Q_EMIT source_changed(create_audio_source(player), AudioSource::ADDED);
    manage_player(player);
}

// True means followed, not active. A blocked player is followed too, which lets allow_player find
// it by name later.
bool BaseAudioController::manage_player(const MediaPlayerPtr &player) {
    if (!check_player_access(player))
        return false;
    watch_player(player);
    if (!active_player() && is_player_allowed(player->name()))
        set_active_player(player);
    return true;
}

void BaseAudioController::on_player_playing(const MediaPlayerPtr &player) {
    // With A active but paused, B starting to play takes over in automatic mode; while A plays,
    // B's event changes and sends nothing. With no active player nothing is switched here.
    const MediaPlayerPtr active = active_player();
    if (is_mode(SWITCH_PLAYER_AUTO) && active && !same_player(active, player) &&
        !is_player_playing(active) && is_player_allowed(player->name()) && player->can_play())
        set_active_player(player);
    // Asked afresh, because the switch above may just have made this player the active one.
    if (is_active_player(player))
        _publish_meta(meta_on_state_change(player, true));
}

void BaseAudioController::on_player_paused(const MediaPlayerPtr &player) {
    if (is_active_player(player))
        _publish_meta(meta_on_state_change(player, false));
}

void BaseAudioController::on_player_metadata(const MediaPlayerPtr &player,
                                             const AudioMeta &delivered) {
    if (is_active_player(player))
        _publish_meta(delivered);
}

void BaseAudioController::on_player_metadata(const MediaPlayerPtr &player) {
    if (is_active_player(player))
        _publish_meta(get_player_meta(player));
}

void BaseAudioController::on_player_vanished(const MediaPlayerPtr &player) {
    // Built before anything changes, so the row says whether it was active.
    Q_EMIT source_changed(create_audio_source(player), AudioSource::REMOVED);
    if (!is_active_player(player))
        return;

    QList<MediaPlayerPtr> remaining;
    // The platform may still list the leaving player during this call, so it is filtered out and
    // cannot be chosen again.
    for (const MediaPlayerPtr &p : known_players()) {
        if (!same_player(p, player))
            remaining.append(p);
    }
    if (is_mode(ACTIVE_UNTIL_CLOSED_THEN_WAIT) || remaining.isEmpty()) {
        set_active_player(nullptr);
        return;
    }
    // The first player that can play and is allowed is the only one tried. If it refuses, the
    // place is cleared, so the vanished player does not stay active.
    for (const MediaPlayerPtr &p : remaining) {
        if (is_player_can_play(p)) {
            if (!set_active_player(p))
                set_active_player(nullptr);
            return;
        }
    }
    // Reached when no remaining player is eligible.
    set_active_player(nullptr);
}
