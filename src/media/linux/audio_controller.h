#pragma once

#include "linux_audio_controller.h"

// The media controller of this build.
using AudioController = LinuxAudioController;
