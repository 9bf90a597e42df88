/*
 * Hands out fake players made active on one shared controller, and widgets that command that same
 * controller.
 */
#include "player_fixture.h"

#include "player/audio_player.h"
#include "prefs/prefs.h"

namespace wintest {

// The base constructor runs first, so prefs() already opens in the private folder.
PlayerFixture::PlayerFixture() : controller(prefs()) {}

PlayerFixture::~PlayerFixture() = default;

std::shared_ptr<FakeMediaPlayer> PlayerFixture::add_active(const QString &name) {
    std::shared_ptr<FakeMediaPlayer> media = controller.add(name);
    return controller.manage_player(media) ? media : nullptr;
}

AudioPlayer *PlayerFixture::make_player() {
    return new AudioPlayer(controller);
}

} // namespace wintest
