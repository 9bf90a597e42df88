#pragma once

#include "media/win/media_platform.h"

#include <QString>

#include <atomic>
#include <utility>

// The platform of a Windows system whose media sessions cannot be reached
// (their class cannot be activated there): it has no media sessions. The
// session list is simply empty, so the controller's once-a-second poll stays
// quiet; the absence and its reason are reported once, on the first request.
class UnavailableMediaPlatform : public MediaPlatform {
public:
    explicit UnavailableMediaPlatform(QString reason = QStringLiteral("not supported here"))
        : _reason(std::move(reason)) {}

    Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override;
    QString app_display_name(const QString &app_user_model_id) override;

private:
    const QString _reason;
    std::atomic_bool _reported{false};
};
