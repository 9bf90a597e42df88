#pragma once

#include <QString>

class QFrame;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class QWidget;
class QtImage;
class QtLabel;
class QtOverlay;
class QtSpinnerDots;

// The player's widget tree: the cover area, which takes all spare height,
// above the body with artist, song title and the three buttons. The metadata
// layout can be moved onto a dark band at the cover's bottom edge; the player
// decides where it goes. Everything is owned by Qt parents below `parent`.
class AudioPlayerUi {
public:
    explicit AudioPlayerUi(QWidget *parent);

    // A 52 x 52 flat button with a white icon from the built-in collection.
    QPushButton *create_button(const QString &icon_name);
    // Names and tooltips of the icon-only buttons, in the current language.
    void retranslate();
    // Flashes "play", "pause", "next" or "prev" over the middle of the cover.
    void show_cover_toggle_anim(const QString &state);

    QWidget *parent;
    QVBoxLayout *layout;

    QtOverlay *cover_overlay;
    QFrame *cover_parent;
    QVBoxLayout *cover_parent_layout;
    QtImage *cover;
    QFrame *cover_overlay_meta;
    QVBoxLayout *cover_overlay_meta_layout;
    QFrame *cover_meta;
    QtSpinnerDots *cover_spinner;

    QFrame *body_group;
    QVBoxLayout *body_group_layout;
    QFrame *meta_group;
    QVBoxLayout *meta_group_layout;
    QtLabel *artist_name;
    QtLabel *song_name;
    QFrame *controls_group;
    QHBoxLayout *controls_group_layout;
    QPushButton *btn_prev;
    QPushButton *btn_toggle;
    QPushButton *btn_next;
};
