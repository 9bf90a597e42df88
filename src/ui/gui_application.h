#pragma once

class AudioPlayer;
class BaseAudioCapture;
class BaseAudioController;
class MiniPlayerWindow;
class SocketManager;

// What the windows may reach of the application object: the services it owns
// and the operations that decide which window is on screen. The application
// object implements it; windows and the tray never see the platform bindings
// behind it. Everything here is for the GUI thread.
class IGuiApplication {
public:
    virtual ~IGuiApplication() = default;

    virtual SocketManager &socket_manager() = 0;
    virtual BaseAudioCapture &capture() = 0;
    virtual BaseAudioController &controller() = 0;

    // The one player widget and the mini player window, when they exist.
    virtual AudioPlayer *player() const = 0;
    virtual MiniPlayerWindow *mini_player() const = 0;

    virtual void show_main_window() = 0;
    virtual void hide_main_window() = 0;
    virtual void install_audio_player() = 0;
    virtual void destroy_audio_player() = 0;
    virtual void open_mini_player() = 0;
    virtual void toggle_mini_player() = 0;
    // The mini player's close callback: true when it closed through its own
    // close operation (expand, or the main window taking over).
    virtual void on_mini_player_closed(bool window_close_only) = 0;
    virtual void quit() = 0;

protected:
    IGuiApplication() = default;
    IGuiApplication(const IGuiApplication &) = delete;
    IGuiApplication &operator=(const IGuiApplication &) = delete;
};
