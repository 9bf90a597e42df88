#pragma once

#include "capture/audio_capture.h"
#include "link/socket_manager.h"
#include "media/audio_controller.h"
#include "ui/gui_application.h"
#include "ui/window_director.h"

#include <QApplication>
#include <QObject>

#include <functional>
#include <memory>

class ExitSignals;

// Owns the Qt application and everything the desktop side of the link needs,
// and routes between them: frames and metadata to the phone, the phone's
// commands to the players and the capture, link states to the capture. Which
// window is on screen is the window director's business.
class TaveloriumApp final : public IGuiApplication {
public:
    // Reuses an existing QApplication (tests create their own) or makes one.
    TaveloriumApp(int &argc, char **argv);
    ~TaveloriumApp() override;

    using Start = WindowDirector::Start;
    // Opens what a start shows, calls `then`, and runs the event loop.
    // `tray_available`: whether the desktop shows tray icons, without which a
    // background start shows the main window minimised (the caller shows the
    // tray otherwise).
    int run(Start start = Start::normal, bool tray_available = true,
            const std::function<void()> &then = {});
    // A background start also starts the search: the phone may look for this
    // desktop any time.
    void open_start_windows(Start start, bool tray_available);

    // IGuiApplication
    SocketManager &socket_manager() override { return *socket; }
    BaseAudioCapture &capture() override { return *audio_capture; }
    BaseAudioController &controller() override { return *audio_controller; }
    WindowDirector &windows() override { return *_windows; }
    void quit() override;

    // A second start asked for a window; the director decides which.
    void activate();
    // Applies the global and the theme's style sheet and the themed icons.
    void set_theme(bool dark);
    // Gives the link the phone's address stored in "phone_address".
    void apply_phone_address();

    // The services' events. Each handler runs on one thread:
    // the capture's reader thread, for every frame (a direct connection, so
    // the GUI thread is not woken 30 times a second);
    void on_audio_capture_data(const SpectrumFrame &frame);
    // the link's listener thread, which waits for the result to answer the
    // phone with a PONG;
    bool on_socket_command(int type, const QByteArray &payload);
    // the GUI thread, where the link emits its states;
    void on_socket_status(SocketManager::Status status, const QString &message);
    // the GUI thread, queued there when the controller's player context has
    // a thread of its own;
    void on_get_audio_meta(const OptionalAudioMeta &meta);
    // the GUI thread, at whichever comes first of the loop's end, a logout or
    // a signal, a bus that went away, and the destructor.
    void on_app_exit();

    QApplication *app = nullptr;
    std::unique_ptr<SocketManager> socket;
    std::unique_ptr<AudioCapture> audio_capture;
    std::unique_ptr<AudioController> audio_controller;

private:
    std::unique_ptr<QApplication> _owned_app;
    // Receiver for signals from worker threads: its slots run on the GUI thread.
    std::unique_ptr<QObject> _context;
    std::unique_ptr<ExitSignals> _exit_signals;
    // Reset first in the destructor: the windows go before the services they
    // use.
    std::unique_ptr<WindowDirector> _windows;
    bool _exited = false;
};
