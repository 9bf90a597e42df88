#pragma once

#include "ui/gui_application.h"

#include <QObject>
#include <QPointer>

class MainWindow;

// Decides which window is on screen: the main window or the mini player (or,
// started in the background, none), and moves the one player widget between
// them. Owns the three; the main window is created on first need and then
// lives as long as the director. Everything here runs on the GUI thread.
//
// The switching rules:
//  * however the main window comes on screen (the tray, a second start, the
//    taskbar), the mini player closes as through its expand button;
//  * the mini player's own close (expand) shows the main window and hands it
//    the player, or releases the player when the main window shows none;
//  * any other close of the mini player (the window system, quitting) only
//    hides it: the next opening shows the same window and player again.
class WindowDirector final : public QObject, public IWindowDirector {
    Q_OBJECT
public:
    enum class Start {
        normal,     // the mini player or the main window, as the preferences say
        background, // no window: the tray brings one back
    };

    // `app` is what the windows it creates are given.
    explicit WindowDirector(IGuiApplication &app);
    ~WindowDirector() override;

    // Opens what a start shows. `tray_available`: whether the desktop shows
    // tray icons, without which a background start shows the main window
    // minimised, since nothing else could bring it back.
    void open_start_windows(Start start, bool tray_available);
    // Brings the main window to the front; nothing while there is none,
    // unless the start was in the background and no window exists at all,
    // where it opens the main window.
    void activate();

    MainWindow *main_window() const { return _main_window; }
    // The player records should reach: none while it is off screen (the main
    // window hidden or minimised, and no mini player). A mini player closed
    // from outside still counts, as it comes back the way it was.
    AudioPlayer *player_on_screen() const;

    // The mini player's close callback: true when it closed through its own
    // close operation (expand, or the main window taking over).
    void on_mini_player_closed(bool window_close_only);

    // IWindowDirector
    AudioPlayer *player() const override;
    MiniPlayerWindow *mini_player() const override;
    void show_main_window() override;
    void hide_main_window() override;
    void install_audio_player() override;
    void destroy_audio_player() override;
    void open_mini_player() override;
    void toggle_mini_player() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow &_ensure_main_window();

    IGuiApplication &_app;
    MainWindow *_main_window = nullptr;
    // Exists while the mini player is in use; one closed by other means than
    // its own close operation stays here, hidden, for the next opening.
    QPointer<MiniPlayerWindow> _mini_player;
    // The one player widget: in the mini player, the main window or nowhere.
    QPointer<AudioPlayer> _player;
    bool _started_in_background = false;
};
