#pragma once

// What the player widget's tests and those of the windows around it share:
// the window fixture, and a media controller whose platform the test plays,
// for the player widgets to command.

#include "fake_media_player.h"
#include "window_fixture.h"

#include <QString>

#include <memory>

class AudioPlayer;

namespace wintest {

class PlayerFixture : public WindowFixture {
    Q_OBJECT

public:
    // Like the window fixture, made in initTestCase before anything reads
    // prefs(); the controller stores in the private preferences.
    PlayerFixture();
    ~PlayerFixture() override;

    // Adds a player and puts it in charge, so commands reach it; null when
    // the controller would not take it.
    std::shared_ptr<FakeMediaPlayer> add_active(const QString &name);
    // A player widget on the controller, owned by the caller or by the
    // window it is put into.
    AudioPlayer *make_player();

    FakeAudioController controller;
};

} // namespace wintest
