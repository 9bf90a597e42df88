#pragma once

#include "capture/audio_capture.h"
#include "media/audio_controller.h"
#include "link/socket_manager.h"

#include <QApplication>
#include <QObject>

#include <functional>
#include <memory>

class ExitSignals;
class Prefs;
class QMainWindow;

// Owns the Qt application and everything the desktop side of the link needs,
// and routes between them: frames and metadata to the phone, the phone's
// commands to the players and the capture, link states to the capture.
class TaveloriumApp {
public:
    // Reuses an existing QApplication (tests create their own) or makes one.
    TaveloriumApp(int &argc, char **argv);
    ~TaveloriumApp();

    TaveloriumApp(const TaveloriumApp &) = delete;
    TaveloriumApp &operator=(const TaveloriumApp &) = delete;

    int run();
    void quit();

    // Window operations used by the tray and the single-instance guard. The
    // windows themselves are not built yet: until then these do nothing
    // beyond what is noted.
    void show_main_window();
    void hide_main_window();
    void open_mini_player();
    void toggle_mini_player();
    // Brings the main window to the front; nothing while there is none.
    void activate();
    // Applies the global and the theme's style sheet and the themed icons.
    void set_theme(bool dark);

    // Whether closing the last window leaves the application running in the
    // tray: the user asked for it ("show_tray" and "hide_on_close") and there
    // is a tray to come back from. Without a tray host (GNOME without its
    // extension, many Wayland compositors) hiding would leave an invisible
    // process, so closing quits then. The tray applies it to Qt's own
    // quit-on-last-window rule, and windows ask it when they close.
    bool hides_on_close(const Prefs &store) const;
    bool hides_on_close() const;
    // QSystemTrayIcon::isSystemTrayAvailable, unless a test replaces it.
    std::function<bool()> tray_available;

    // Called on the capture's reader thread.
    void on_audio_capture_data(const SpectrumFrame &frame);
    bool on_socket_command(int type, const QByteArray &payload);
    void on_socket_status(SocketManager::Status status, const QString &message);
    void on_get_audio_meta(const OptionalAudioMeta &meta);
    void on_app_exit();

    QApplication *app = nullptr;
    QMainWindow *main_window = nullptr;
    std::unique_ptr<SocketManager> socket;
    std::unique_ptr<AudioCapture> audio_capture;
    std::unique_ptr<AudioController> audio_controller;

private:
    std::unique_ptr<QApplication> _owned_app;
    // Receiver for signals from worker threads: its slots run on the GUI thread.
    std::unique_ptr<QObject> _context;
    std::unique_ptr<ExitSignals> _exit_signals;
    bool _exited = false;
};
