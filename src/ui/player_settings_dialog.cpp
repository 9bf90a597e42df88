/*
 * Builds the rows of player options, keeps dependent ones enabled or disabled to match, and passes
 * each change on to the player. The base class makes the switches and stores their values, then
 * calls refresh_gui(), which updates the rows and has the player apply its settings. The dialog
 * closes itself on losing the focus and computes its own place beside another window, a
 * calculation the mini player shares for its first position.
 */
#include "ui/player_settings_dialog.h"

#include "player/audio_player.h"
#include "widgets/qt_switch_option.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

// Rows are created without text, so they must all exist before retranslateUi() fills them in and
// refresh_gui() reads their switches. Rows appear in the order they are added, which puts the
// footer last.
PlayerSettingsDialog::PlayerSettingsDialog(AudioPlayer *player_) : player(player_) {
    setFixedWidth(440);
    // A frameless dialog that closes when another window takes the focus,
    // as a popup would: a popup needs a parent window on Wayland and is no
    // window at all to a screen reader.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    heading_cover = add_heading();
    show_cover_control = add_bool_option(PrefsKey::SHOW_COVER);
    fill_cover_control = add_bool_option(PrefsKey::FILL_COVER);
    heading_meta = add_heading();
    show_meta_control = add_bool_option(PrefsKey::SHOW_META);
    move_meta_to_cover_control = add_bool_option(PrefsKey::MOVE_META_TO_COVER);
    heading_controls = add_heading();
    toggle_cover_control = add_bool_option(PrefsKey::TOGGLE_ON_COVER_CLICK);
    switch_cover_control = add_bool_option(PrefsKey::SWITCH_ON_COVER_CLICK);
    show_prev_next_control = add_bool_option(PrefsKey::SHOW_PREV_NEXT);
    show_toggle_control = add_bool_option(PrefsKey::SHOW_TOGGLE);
    add_footer();

    retranslateUi();
    refresh_gui();
}

void PlayerSettingsDialog::retranslateUi() {
    // Not "Settings" as the main window's: window lists and screen readers
    // name this one.
    setWindowTitle(tr("Player settings"));
    heading_cover->setText(tr("Cover Art"));
    show_cover_control->set_title(tr("Show cover"));
    fill_cover_control->set_title(tr("Fit the cover image <i>to all available space</i>"));
    heading_meta->setText(tr("Song Metadata"));
    show_meta_control->set_title(tr("Show artist and song title"));
    move_meta_to_cover_control->set_title(
        tr("<i>Display</i> artist and song title on <i>the</i> cover"));
    heading_controls->setText(tr("Controls"));
    toggle_cover_control->set_title(tr("Play/Pause <i>by</i> clicking on <i>the</i> cover"));
    switch_cover_control->set_title(
        tr("Switch songs using <i>the mouse's</i> Forward/Back <i>buttons when clicking</i> on "
           "<i>the</i> cover"));
    show_prev_next_control->set_title(tr("Show Previous/Next <i>controls</i>"));
    show_toggle_control->set_title(tr("Show Play/Pause <i>control</i>"));
    // Called last because the base class copies the row titles into the switches' accessible
    // names.
    SettingsBaseWindow::retranslateUi();
}

// Going on to the base class after close() is sound even with WA_DeleteOnClose, since Qt defers
// that deletion to the event loop.
void PlayerSettingsDialog::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && _was_active && !isActiveWindow())
        close();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        _was_active = true;
    SettingsBaseWindow::changeEvent(event);
}

// Runs at construction and after each toggle. Putting the metadata on the cover needs both the
// metadata and the cover shown; the other three rows need only the cover. Disabling a row leaves
// its switch and stored value as they are, so the choice returns with the cover.
void PlayerSettingsDialog::refresh_gui() {
    const bool cover = show_cover_control->is_checked();
    move_meta_to_cover_control->setEnabled(show_meta_control->is_checked() && cover);
    fill_cover_control->setEnabled(cover);
    toggle_cover_control->setEnabled(cover);
    switch_cover_control->setEnabled(cover);
    if (player)
        player->apply_settings();
}

// For a dialog 440 wide on a 1920 wide screen, a window at x 1000 gives 560, on its left. At x 300
// and 400 wide, the left would be -140, so it goes right, to 700. On an 800 wide screen a window
// from 200 to 600 has room on neither side, and 600 is clamped to 800 - 440 = 360.
QPoint PlayerSettingsDialog::position_beside(const QRect &rect, const QSize &size,
                                             const QRect &screen) {
    const int w = size.width();
    const int h = size.height();
    // Beside on the left, else on the right, where the whole window fits;
    // else over the window it belongs to, but on the screen.
    int x = rect.left() - w;
    if (x <= screen.left()) {
        x = rect.left() + rect.width();
        if (x + w > screen.left() + screen.width())
            x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - w));
    }
    int y = rect.top();
    if (rect.top() + h > screen.top() + screen.height())
        y = screen.top() + screen.height() - h;
    else if (rect.top() < screen.top())
        y = screen.top() + 10;
    return {x, y};
}

void PlayerSettingsDialog::move_beside(const QRect &rect) {
    const QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
    move(position_beside(rect, size(), on->availableGeometry()));
}
