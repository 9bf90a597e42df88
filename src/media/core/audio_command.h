#pragma once

// Playback commands the phone and the player widget send to the active player.
enum class AudioCommand : int {
    PLAY_PAUSE = 0,
    NEXT_SONG = 1,
    PREV_SONG = -1,
};
