#pragma once

#include "media/win/media_platform.h"

#include <atomic>

// The platform of a Windows build made without the C++/WinRT headers: it has
// no media sessions. The session list is simply empty, so the controller's
// once-a-second poll stays quiet; the absence is reported once, on the first
// request.
class UnavailableMediaPlatform : public MediaPlatform {
public:
    Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override;
    QString app_display_name(const QString &app_user_model_id) override;

private:
    std::atomic_bool _reported{false};
};
