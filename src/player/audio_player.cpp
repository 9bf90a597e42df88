/*
 * Puts now-playing records on screen and turns clicks into commands for the active player. A
 * record comes straight through set_meta, or through post_meta and a queued call that ends there;
 * it fills the labels, the toggle icon and the cover. Cover requests go to the fetcher, whose
 * signals lead back to _on_cover_ready or reset_cover. The fetcher's pending() and
 * `_current_cover_uri` together decide whether a cover named again needs any work. apply_settings
 * decides what is visible and which cover gestures count; until it has run, both gesture flags are
 * false.
 */
#include "player/audio_player.h"

#include "media/core/audio_command.h"
#include "media/core/base_audio_controller.h"
#include "player/cover_fetcher.h"
#include "player/default_cover.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/icon_manager.h"
#include "widgets/effects.h"
#include "widgets/qt_image.h"
#include "widgets/qt_label.h"
#include "widgets/qt_overlay.h"
#include "widgets/qt_spinner_dots.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>


namespace {

// The limit in device pixels: at a ratio of 1.5 it is 1280 * 1.5 = 1920, and without a screen
// 1280. The constructor reads it once, so a later change of screen does not alter it.
int max_cover_side() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return qRound(AudioPlayer::MAX_COVER_SIDE * ratio);
}

const QString UNKNOWN = QStringLiteral("Unknown");

// Text up to the limit passes unchanged, and text that has_text rejects becomes UNKNOWN, so a
// label is never handed a missing value.
QString shown_text(const std::optional<QString> &text) {
    if (!has_text(text))
        return UNKNOWN;
    if (text->size() <= AudioPlayer::MAX_SHOWN_TEXT)
        return *text;
    qsizetype end = AudioPlayer::MAX_SHOWN_TEXT;
    // A cut must not split a surrogate pair. If index 499 holds the first half of one, the text
    // ends after 499 units instead of 500.
    if (text->at(end - 1).isHighSurrogate())
        --end;
    return text->left(end);
}

} // namespace

AudioPlayer::AudioPlayer(BaseAudioController &controller, QWidget *parent)
    : QFrame(parent), ui(this), audio_controller(controller),
      _fetcher(new CoverFetcher(max_cover_side(), this)) {
    setObjectName(QStringLiteral("player_container"));
    setGeometry(0, 0, 341, 481);
    setMinimumSize(42, 0);
    setContentsMargins(0, 0, 0, 0);

    // Needs `ui` and `_fetcher`, both made in the initialiser list. The cover_shown it emits
    // reaches nobody, as no one can have connected yet.
    reset_cover();
    icon_play = QIcon(IconManager::shared_icon_path(QStringLiteral("icon-play")));
    icon_pause = QIcon(IconManager::shared_icon_path(QStringLiteral("icon-pause")));

    connect(ui.btn_toggle, &QPushButton::clicked, this,
            [this] { _command(int(AudioCommand::PLAY_PAUSE)); });
    connect(ui.btn_prev, &QPushButton::clicked, this,
            [this] { _command(int(AudioCommand::PREV_SONG)); });
    connect(ui.btn_next, &QPushButton::clicked, this,
            [this] { _command(int(AudioCommand::NEXT_SONG)); });
    connect(ui.cover, &QtImage::clicked, this, &AudioPlayer::on_clicked_cover);
    connect(_fetcher, &CoverFetcher::ready, this, &AudioPlayer::_on_cover_ready);
    // The memo is cleared, so the next record naming the cover tries again.
    connect(_fetcher, &CoverFetcher::failed, this, [this] { reset_cover(); });
    connect(_fetcher, &CoverFetcher::download_ended, this,
            [this] { ui.cover_spinner->toggle(false); });

    drop_shadow(this, 32, QColor(0, 0, 0, 140), 0, 4);
}

// `_fetcher` is a child of this widget, so QObject deletes it.
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::_command(int command) {
    // The bool result only says whether the player took it; the next record
    // shows the effect.
    audio_controller.exec_command(AudioCommand(command));
}

// When the controller has no record the view stays as it is, unlike set_meta with an empty record,
// which clears it.
void AudioPlayer::refresh_meta() {
    if (std::optional<AudioMeta> meta = audio_controller.get_meta_data())
        set_meta(meta);
}

void AudioPlayer::on_show() {
    refresh_meta();
    apply_settings();
}

void AudioPlayer::set_meta(const OptionalAudioMeta &given) {
    // A record posted earlier is older than this one.
    _posted_meta.reset();
    AudioMeta meta;
    if (given)
        meta = *given;
    else
        meta.playing = false; // no player: nothing plays
    ui.song_name->set_full_text(shown_text(meta.song));
    ui.artist_name->set_full_text(shown_text(meta.artist));

    // A cover file wins over an address, and a record with neither gets the default cover, so the
    // previous track's picture never stays.
    if (has_text(meta.cover_file))
        load_cover_by_file(*meta.cover_file);
    else if (has_text(meta.cover_url))
        load_cover_by_url(*meta.cover_url);
    else
        reset_cover();

    // A record that says nothing about playing leaves the flag and the icon alone; only a missing
    // record was turned into "not playing" above.
    if (meta.playing) {
        is_playing = *meta.playing;
        ui.btn_toggle->setIcon(is_playing ? icon_pause : icon_play);
    }
}

void AudioPlayer::post_meta(const OptionalAudioMeta &meta) {
    // The outer optional tells whether a record is waiting; the inner one may itself be empty,
    // meaning no player. Posting A, B and C before the event loop runs queues one call, and that
    // call shows C.
    const bool scheduled = _posted_meta.has_value();
    _posted_meta = meta;
    // Queued behind the records already waiting, so a burst ends in one showing.
    if (!scheduled)
        QMetaObject::invokeMethod(this, &AudioPlayer::_show_posted_meta, Qt::QueuedConnection);
}

// Finds nothing when set_meta ran after the post and dropped the waiting record.
void AudioPlayer::_show_posted_meta() {
    if (!_posted_meta)
        return;
    // Moved out first because set_meta resets `_posted_meta`; a reference into it would dangle
    // while the record is being shown.
    const OptionalAudioMeta meta = std::move(*_posted_meta);
    _posted_meta.reset();
    set_meta(meta);
}

void AudioPlayer::set_cover_pixmap(const QPixmap &image, const std::optional<QString> &fill_mode) {
    ui.cover->setAlignment(Qt::AlignCenter);
    // Written on every call, so the "contain" forced for the default cover does not carry over to
    // the next real one.
    ui.cover->force_mode = fill_mode;
    ui.cover->set_source(image);
}

void AudioPlayer::_supersede_cover_work() {
    _fetcher->cancel();
    ui.cover_spinner->toggle(false);
}

void AudioPlayer::reset_cover() {
    // A cover still on its way belongs to an older record.
    _supersede_cover_work();
    // With the name gone, a later record naming the same cover loads it instead of taking it as
    // already on screen.
    _current_cover_uri.reset();
    // Loaded once and kept. If the image is null nothing is stored: an empty pixmap is shown
    // without a forced mode, and the next reset tries again.
    if (!_default_cover) {
        const QImage image = default_cover::image();
        if (!image.isNull())
            _default_cover = QPixmap::fromImage(image);
    }
    set_cover_pixmap(_default_cover.value_or(QPixmap()),
                     _default_cover ? std::optional<QString>(QStringLiteral("contain"))
                                    : std::nullopt);
    Q_EMIT cover_shown();
}

bool AudioPlayer::is_cover_pending() const {
    return _fetcher->is_busy();
}

void AudioPlayer::load_cover_by_file(const QString &filename) {
    if (_fetcher->pending() == filename)
        return; // already on its way
    // Comes after the pending check, which would otherwise cancel the very cover wanted, and
    // before the on-screen check. With A shown and B loading, a record naming A must still stop B,
    // or B would replace A.
    _supersede_cover_work();
    if (_current_cover_uri == filename)
        return; // already on screen
    _fetcher->fetch_file(filename);
}

void AudioPlayer::load_cover_by_url(const QString &url) {
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid()) {
        reset_cover();
        return;
    }
    if (_fetcher->pending() == url)
        return;
    _supersede_cover_work();
    if (_current_cover_uri == url)
        return;
    // Turned on before the fetch starts, so that a download_ended can only come after it and the
    // spinner is not left running.
    ui.cover_spinner->toggle(true);
    _fetcher->fetch_url(url);
}

void AudioPlayer::_on_cover_ready(const QString &uri, const QImage &image) {
    // Set only when the image has arrived, so a cover that is still loading never counts as being
    // on screen.
    _current_cover_uri = uri;
    set_cover_pixmap(QPixmap::fromImage(image));
    Q_EMIT cover_shown();
}

void AudioPlayer::apply_settings() {
    Prefs &store = prefs();
    const bool show_cover = store.get_bool(PrefsKey::SHOW_COVER);
    const bool fill_cover = store.get_bool(PrefsKey::FILL_COVER);
    const bool show_prev_next = store.get_bool(PrefsKey::SHOW_PREV_NEXT);
    const bool show_toggle = store.get_bool(PrefsKey::SHOW_TOGGLE);
    const bool show_meta = store.get_bool(PrefsKey::SHOW_META);
    const bool meta_to_cover = store.get_bool(PrefsKey::MOVE_META_TO_COVER);

    ui.btn_toggle->setVisible(show_toggle);
    ui.btn_prev->setVisible(show_prev_next);
    ui.btn_next->setVisible(show_prev_next);
    ui.cover_overlay->setVisible(show_cover);
    // Hidden only when it would be empty: no buttons, and the texts switched off or moved onto the
    // cover. With the cover off it stays visible, since it then is the only block left.
    ui.body_group->setVisible(show_toggle || show_prev_next ||
                              (show_meta && !meta_to_cover && show_cover) || !show_cover);

    ui.cover->mode = fill_cover ? QStringLiteral("cover") : QStringLiteral("contain");
    can_toggle_on_cover = store.get_bool(PrefsKey::TOGGLE_ON_COVER_CLICK);
    can_switch_on_cover = store.get_bool(PrefsKey::SWITCH_ON_COVER_CLICK);
    ui.cover->updateScaled();

    if (show_meta && meta_to_cover && show_cover) {
        ui.cover_overlay_meta->show();
        ui.meta_group->hide();
        // There is one texts layout for two places. setLayout takes it from the frame that holds
        // it, together with its labels, so the labels are moved and not duplicated.
        if (ui.cover_meta->layout() != ui.meta_group_layout)
            ui.cover_meta->setLayout(ui.meta_group_layout);
    } else if (show_meta) {
        ui.cover_overlay_meta->hide();
        ui.meta_group->show();
        if (ui.meta_group->layout() != ui.meta_group_layout)
            ui.meta_group->setLayout(ui.meta_group_layout);
    } else {
        // The layout stays in the frame it was last in; the branches above move it when the texts
        // are switched on again.
        ui.meta_group->hide();
        ui.cover_overlay_meta->hide();
    }
}

void AudioPlayer::on_clicked_cover(const QtImageMouseEvent &event) {
    const Qt::MouseButton button = event.button();
    // With switching off, the side buttons do nothing, as the test below accepts the left button
    // only.
    if (can_switch_on_cover) {
        if (button == Qt::ForwardButton) {
            ui.show_cover_toggle_anim(QStringLiteral("next"));
            _command(int(AudioCommand::NEXT_SONG));
            return;
        }
        if (button == Qt::BackButton) {
            ui.show_cover_toggle_anim(QStringLiteral("prev"));
            _command(int(AudioCommand::PREV_SONG));
            return;
        }
    }
    if (can_toggle_on_cover && button == Qt::LeftButton && event.diff < 4) {
        // Shows what the click will do, so a playing track gets "pause". `is_playing` itself
        // changes only when the next record arrives.
        ui.show_cover_toggle_anim(is_playing ? QStringLiteral("pause") : QStringLiteral("play"));
        _command(int(AudioCommand::PLAY_PAUSE));
    }
}

void AudioPlayer::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui.retranslate();
    QFrame::changeEvent(event);
}
