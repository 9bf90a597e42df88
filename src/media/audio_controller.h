#pragma once

// The media controller of this platform. CMake builds the matching library
// (media_linux or media_win_platform) behind the `media` target.
#include <QtGlobal>

#include <memory>

#if defined(Q_OS_WIN)
#include "media/win/win_audio_controller.h"
using AudioController = WinAudioController;
#else
#include "media/linux/linux_audio_controller.h"
using AudioController = LinuxAudioController;
#endif

// The application's controller, made on the GUI thread, which waits for no
// other process: the session bus is not waited for, and its failure comes as
// `unavailable`.
inline std::unique_ptr<AudioController> make_application_audio_controller(Prefs &store) {
#if defined(Q_OS_WIN)
    return std::make_unique<AudioController>(store);
#else
    AudioController::Options options;
    options.bus_wait_ms = 0;
    return std::make_unique<AudioController>(store, options);
#endif
}
