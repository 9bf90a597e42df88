#pragma once

// The application as the windows see it, with the real link, capture and
// controller classes behind it but no platform watching: tests play the
// platform (players come and go through FakeAudioController) and count the
// window operations the windows ask for, or hand them to a real director.

#include "capture/audio_capture.h"
#include "link/socket_manager.h"
#include "prefs/prefs.h"
#include "ui/gui_application.h"

#include "fake_media_player.h"

#include <QPointer>

#include <QStringList>

#include <memory>

class FakeGuiApplication : public IGuiApplication, public IWindowDirector {
public:
    explicit FakeGuiApplication(Prefs &store)
        : socket([](int, const QByteArray &) { return true; }), controller_(store) {}

    SocketManager &socket_manager() override { return socket; }
    BaseAudioCapture &capture() override { return capture_; }
    BaseAudioController &controller() override { return controller_; }
    // The test's own director when it set one, else the call recorder below.
    IWindowDirector &windows() override { return director ? *director : *this; }
    AudioPlayer *player() const override { return player_; }
    MiniPlayerWindow *mini_player() const override { return nullptr; }

    void show_main_window() override { calls << QStringLiteral("show_main_window"); }
    void hide_main_window() override { calls << QStringLiteral("hide_main_window"); }
    void install_audio_player() override { calls << QStringLiteral("install_audio_player"); }
    void destroy_audio_player() override { calls << QStringLiteral("destroy_audio_player"); }
    void open_mini_player() override { calls << QStringLiteral("open_mini_player"); }
    void toggle_mini_player() override { calls << QStringLiteral("toggle_mini_player"); }
    void quit() override { calls << QStringLiteral("quit"); }

    IWindowDirector *director = nullptr;
    SocketManager socket;
    AudioCapture capture_;
    FakeAudioController controller_;
    QStringList calls;
    // A player a test made; the window it is put into owns it.
    QPointer<AudioPlayer> player_;
};
