/*
 * Builds the widget tree of the now-playing view and exposes its parts to AudioPlayer, which
 * fills, hides and moves them. The view is a column: the cover with its overlays on top, the texts
 * and buttons below. Most widgets are made without a parent and get one when a layout or overlay
 * takes them, so Qt's ownership frees them and the members are plain pointers. The texts live in a
 * layout of their own, which AudioPlayer can move from the lower block onto the cover.
 */
#include "player/audio_player_ui.h"

#include "player/pressed_toggle_animation.h"
#include "shell/icon_manager.h"
#include "widgets/qt_image.h"
#include "widgets/qt_label.h"
#include "widgets/qt_overlay.h"
#include "widgets/qt_spinner_dots.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Where the family is not installed, Qt substitutes another font and keeps the size and weight.
QFont manrope(int points) {
    QFont font(QStringLiteral("Manrope"), points);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// AudioPlayer passes itself while still being constructed, so `parent` may be used here only as a
// plain widget.
AudioPlayerUi::AudioPlayerUi(QWidget *parent_) : parent(parent_) {
    layout = new QVBoxLayout(parent);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    cover_overlay = new QtOverlay;
    cover_parent = new QFrame;
    // The selector in the style sheet below matches this name; without it the frame would get no
    // background. It also keeps the style off the child widgets.
    cover_parent->setObjectName(QStringLiteral("cover_parent"));
    cover_parent->setMinimumSize(42, 42);
    cover_parent->setMaximumSize(16777215, 16777215);
    cover_parent->setStyleSheet(QStringLiteral(
        "#cover_parent {background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #111, stop:1 rgba(255, 255, 255, 24));border-radius: 14px;}"));
    cover_parent_layout = new QVBoxLayout(cover_parent);
    cover_parent_layout->setContentsMargins(0, 0, 0, 0);
    cover = new QtImage(QStringLiteral("cover"));
    cover->radius = 12;
    cover_parent_layout->addWidget(cover);
    cover_overlay->set_base_widget(cover_parent);

    cover_overlay_meta = new QFrame;
    cover_overlay_meta->setObjectName(QStringLiteral("cover_overlay_meta"));
    cover_overlay_meta->setStyleSheet(QStringLiteral(
        "#cover_overlay_meta {background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
        "stop:0 transparent, stop:1 rgba(17,17,17,200));border-radius: 12px;}"));
    cover_overlay_meta->setMinimumSize(0, 120);
    // Made without a parent, the frame starts at a window's default size (640
    // x 480), and the overlay keeps an overlay's own height: the band would
    // darken the whole cover instead of its bottom edge.
    cover_overlay_meta->resize(0, 120);
    // Clicks on the band belong to the cover below it.
    cover_overlay_meta->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover_overlay_meta_layout = new QVBoxLayout(cover_overlay_meta);
    // The stretch takes the spare height of the band and so pushes the texts to its bottom.
    cover_overlay_meta_layout->addStretch();
    // Left without a layout on purpose: AudioPlayer::apply_settings installs the texts layout
    // here, and a widget that already has one refuses another.
    cover_meta = new QFrame;
    cover_meta->setMinimumSize(0, 64);
    cover_overlay_meta_layout->addWidget(cover_meta);

    cover_spinner = new QtSpinnerDots(nullptr, 5, QColor(QStringLiteral("white")));

    cover_overlay->add_overlay(cover_overlay_meta, Qt::AlignBottom | Qt::AlignHCenter, QPoint(),
                               true);
    cover_overlay->add_overlay(cover_spinner, Qt::AlignCenter);
    // Stays hidden until AudioPlayer toggles it on for a download.
    cover_spinner->hide();

    body_group = new QFrame;
    body_group_layout = new QVBoxLayout(body_group);
    body_group_layout->setSpacing(4);
    body_group_layout->setContentsMargins(0, 12, 0, 12);

    meta_group = new QFrame;
    // Starts out in this frame and may later move to `cover_meta`; the two labels go with it.
    meta_group_layout = new QVBoxLayout(meta_group);
    meta_group_layout->setSpacing(4);
    artist_name = new QtLabel;
    artist_name->setFont(manrope(12));
    artist_name->setStyleSheet(QStringLiteral("color: rgba(255,255,255,150);"));
    artist_name->setAlignment(Qt::AlignCenter);
    song_name = new QtLabel;
    song_name->setFont(manrope(16));
    song_name->setStyleSheet(QStringLiteral("color: white;"));
    song_name->setLayoutDirection(Qt::LeftToRight);
    song_name->setAlignment(Qt::AlignCenter);
    meta_group_layout->addWidget(artist_name);
    meta_group_layout->addWidget(song_name);

    controls_group = new QFrame;
    controls_group_layout = new QHBoxLayout(controls_group);
    controls_group_layout->setSpacing(0);
    controls_group_layout->setContentsMargins(0, 0, 0, 0);
    // The buttons begin as children of `parent`; adding them to the row's layout below hands them
    // to `controls_group`.
    btn_prev = create_button(QStringLiteral("icon-prev"));
    btn_toggle = create_button(QStringLiteral("icon-play"));
    btn_toggle->setDefault(false);
    btn_next = create_button(QStringLiteral("icon-next"));
    btn_next->setDefault(false);
    // Equal expanding spacers on both sides keep the buttons centred at any width. The layout owns
    // them.
    controls_group_layout->addItem(
        new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    controls_group_layout->addWidget(btn_prev);
    controls_group_layout->addWidget(btn_toggle);
    controls_group_layout->addWidget(btn_next);
    controls_group_layout->addItem(
        new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Together with the stretch at the end, centres texts and buttons vertically when the block
    // has height to spare.
    body_group_layout->addStretch();
    body_group_layout->addWidget(meta_group);
    body_group_layout->addWidget(controls_group);
    body_group_layout->addStretch();

    // Only the cover has a stretch factor, so extra height goes to it and the lower block keeps
    // the height it asks for. When the cover is hidden, the lower block gets the space.
    layout->addWidget(cover_overlay, 1);
    layout->addWidget(body_group);
    // Has to follow the creation of the three buttons, which it dereferences.
    retranslate();
}

QPushButton *AudioPlayerUi::create_button(const QString &icon_name) {
    auto *button = new QPushButton(parent);
    // Lets a style sheet select these buttons. It is set before the button is first shown, because
    // Qt does not restyle a widget when a property changes later.
    button->setProperty("class", QStringLiteral("btn-flat"));
    button->setMinimumSize(52, 52);
    button->setMaximumSize(52, 52);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(true); // Enter presses it, as Space does
    QIcon icon;
    // Only the normal picture is given; Qt derives the disabled look from it.
    icon.addFile(IconManager::shared_icon_path(icon_name), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    return button;
}

// Runs once at construction and again at each language change. The strings are looked up under the
// context "AudioPlayer", not this class's name, so translations have to be filed there.
void AudioPlayerUi::retranslate() {
    // Icon-only buttons: what a screen reader says, and a tooltip.
    const std::pair<QPushButton *, QString> names[] = {
        {btn_prev, QCoreApplication::translate("AudioPlayer", "Previous track")},
        {btn_toggle, QCoreApplication::translate("AudioPlayer", "Play or pause")},
        {btn_next, QCoreApplication::translate("AudioPlayer", "Next track")},
    };
    for (const auto &[button, name] : names) {
        button->setAccessibleName(name);
        button->setToolTip(name);
    }
}

void AudioPlayerUi::show_cover_toggle_anim(const QString &state) {
    // Each call makes a new animation over the cover and keeps no pointer to it. AudioPlayer
    // passes "next", "prev", "play" or "pause".
    new PressedToggleAnimation(state, cover_overlay);
}
