#pragma once

#include "win_audio_controller.h"

// The media controller of this build.
using AudioController = WinAudioController;
