#pragma once

// The media controller of this platform. CMake builds the matching library
// (media_linux or media_win_platform) behind the `media` target.
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include "media/win/win_audio_controller.h"
using AudioController = WinAudioController;
#else
#include "media/linux/linux_audio_controller.h"
using AudioController = LinuxAudioController;
#endif
