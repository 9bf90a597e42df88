#pragma once

class AudioPlayer;
class BaseAudioCapture;
class BaseAudioController;
class MiniPlayerWindow;
class SocketManager;

// The window half of the application: which window is on screen, and where
// the one player widget lives. WindowDirector implements it; windows and the
// tray ask it for a window instead of showing one themselves, so the
// switching between the main window and the mini player is decided in one
// place. Everything here is for the GUI thread.
class IWindowDirector {
public:
    virtual ~IWindowDirector() = default;

    // The one player widget and the mini player window, when they exist.
    virtual AudioPlayer *player() const = 0;
    virtual MiniPlayerWindow *mini_player() const = 0;

    // Showing the main window closes the mini player, however it is shown.
    virtual void show_main_window() = 0;
    virtual void hide_main_window() = 0;
    virtual void install_audio_player() = 0;
    virtual void destroy_audio_player() = 0;
    virtual void open_mini_player() = 0;
    virtual void toggle_mini_player() = 0;

protected:
    IWindowDirector() = default;
    IWindowDirector(const IWindowDirector &) = delete;
    IWindowDirector &operator=(const IWindowDirector &) = delete;
};

// What the windows may reach of the application object: the services it owns
// and the director of its windows. The application object implements it;
// windows and the tray never see the platform bindings behind it. Everything
// here is for the GUI thread.
class IGuiApplication {
public:
    virtual ~IGuiApplication() = default;

    virtual SocketManager &socket_manager() = 0;
    virtual BaseAudioCapture &capture() = 0;
    virtual BaseAudioController &controller() = 0;
    virtual IWindowDirector &windows() = 0;
    virtual void quit() = 0;

protected:
    IGuiApplication() = default;
    IGuiApplication(const IGuiApplication &) = delete;
    IGuiApplication &operator=(const IGuiApplication &) = delete;
};
