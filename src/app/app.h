#pragma once

#include "capture/audio_capture.h"
#include "media/audio_controller.h"
#include "link/socket_manager.h"
#include "ui/gui_application.h"

#include <QApplication>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ExitSignals;
class MainWindow;

// Owns the Qt application and everything the desktop side of the link needs,
// and routes between them: frames and metadata to the phone, the phone's
// commands to the players and the capture, link states to the capture.
class TaveloriumApp final : public IGuiApplication {
public:
    // Reuses an existing QApplication (tests create their own) or makes one.
    TaveloriumApp(int &argc, char **argv);
    ~TaveloriumApp() override;

    enum class Start {
        normal,     // the mini player or the main window, as the preferences say
        background, // no window: the tray brings one back; the link searches
    };
    // Opens what a start shows, calls `then`, and runs the event loop.
    // `tray_available`: whether the desktop shows tray icons, without which a
    // background start shows the main window minimised (the caller shows the
    // tray otherwise).
    int run(Start start = Start::normal, bool tray_available = true,
            const std::function<void()> &then = {});
    void open_start_windows(Start start, bool tray_available);

    // IGuiApplication
    SocketManager &socket_manager() override { return *socket; }
    BaseAudioCapture &capture() override { return *audio_capture; }
    BaseAudioController &controller() override { return *audio_controller; }
    AudioPlayer *player() const override;
    MiniPlayerWindow *mini_player() const override;
    // Creates the main window on first need; it then lives until exit.
    void show_main_window() override;
    void hide_main_window() override;
    void install_audio_player() override;
    void destroy_audio_player() override;
    void open_mini_player() override;
    void toggle_mini_player() override;
    void on_mini_player_closed(bool window_close_only) override;
    void quit() override;

    // Brings the main window to the front; nothing while there is none,
    // unless the app started in the background and shows no window at all,
    // where it opens the main window.
    void activate();
    // Applies the global and the theme's style sheet and the themed icons.
    void set_theme(bool dark);
    // Gives the link the phone's address stored in "phone_address".
    void apply_phone_address();

    // Called on the capture's reader thread.
    void on_audio_capture_data(const SpectrumFrame &frame);
    bool on_socket_command(int type, const QByteArray &payload);
    void on_socket_status(SocketManager::Status status, const QString &message);
    void on_get_audio_meta(const OptionalAudioMeta &meta);
    void on_app_exit();

    QApplication *app = nullptr;
    // Owned here; deleted before the Qt application.
    MainWindow *main_window = nullptr;
    // Exists while the mini player is in use; one closed by other means than
    // its own close operation stays here, hidden, for the next opening.
    QPointer<MiniPlayerWindow> mini_player_window;
    // The one player widget: in the mini player, the main window or nowhere.
    QPointer<AudioPlayer> audio_player;
    std::unique_ptr<SocketManager> socket;
    std::unique_ptr<AudioCapture> audio_capture;
    std::unique_ptr<AudioController> audio_controller;

private:
    std::unique_ptr<QApplication> _owned_app;
    // Receiver for signals from worker threads: its slots run on the GUI thread.
    std::unique_ptr<QObject> _context;
    std::unique_ptr<ExitSignals> _exit_signals;
    bool _exited = false;
    bool _started_in_background = false;
};
