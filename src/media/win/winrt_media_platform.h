#pragma once

#include "media/win/media_platform.h"

#include <memory>

// The media sessions of the Windows media transport controls, through the
// Windows Runtime's binary interfaces (Windows builds only). The manager's
// class is activated on the first request; where that fails the platform has
// no sessions and says why once. Tests name another class to activate.
std::shared_ptr<MediaPlatform> make_winrt_media_platform(
    const wchar_t *session_manager_class =
        L"Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager");
