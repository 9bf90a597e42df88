#pragma once

#include "ui/settings_base_window.h"

#include <QPointer>
#include <QRect>

class AudioPlayer;
class QLabel;

// How the player looks and reacts: cover, song metadata and controls. Opened
// beside the mini player as a frameless dialog that closes once another
// window takes the focus (a click elsewhere) or on Escape; every
// change is stored and shown on the player at once. A language switch while
// it is open retranslates it.
class PlayerSettingsDialog : public SettingsBaseWindow {
    Q_OBJECT

public:
    explicit PlayerSettingsDialog(AudioPlayer *player);

    // Places the dialog left of `rect` when it fits there, else right of it
    // when it fits there, else over `rect`; always wholly on the screen's
    // available area. Call it once shown.
    void move_beside(const QRect &rect);
    // The placement for a dialog of `size` on a screen whose available area
    // is `screen`.
    static QPoint position_beside(const QRect &rect, const QSize &size, const QRect &screen);

    QPointer<AudioPlayer> player;
    QLabel *heading_cover;
    QLabel *heading_meta;
    QLabel *heading_controls;
    QtSwitchOption *show_cover_control;
    QtSwitchOption *fill_cover_control;
    QtSwitchOption *show_meta_control;
    QtSwitchOption *move_meta_to_cover_control;
    QtSwitchOption *toggle_cover_control;
    QtSwitchOption *switch_cover_control;
    QtSwitchOption *show_prev_next_control;
    QtSwitchOption *show_toggle_control;

public Q_SLOTS:
    void retranslateUi() override;

protected:
    void refresh_gui() override;
    void changeEvent(QEvent *event) override;

private:
    // Closing on deactivation waits for a first activation: a window manager
    // may take a moment to give the focus, or (bare X server) never give it.
    bool _was_active = false;
};
