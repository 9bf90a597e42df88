#pragma once

// The spectrum capture of this platform. CMake compiles only the chosen
// variant's sources, so the branches here must match src/capture/CMakeLists.txt.
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include "capture/win_audio_capture.h"
using AudioCapture = WinAudioCapture;
#elif defined(Q_OS_LINUX)
#include "capture/linux_audio_capture.h"
using AudioCapture = LinuxAudioCapture;
#else
#include "capture/unsupported_audio_capture.h"
using AudioCapture = UnsupportedAudioCapture;
#endif
