#pragma once

#include "media/win/media_platform.h"

#include <memory>

// The media sessions of the Windows media transport controls, through the
// Windows Runtime (Windows builds only).
std::shared_ptr<MediaPlatform> make_winrt_media_platform();
