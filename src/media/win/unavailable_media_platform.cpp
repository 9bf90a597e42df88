/*
 * Answers session requests with a manager that lists nothing instead of an error; only the name
 * lookup throws.
 */
#include "media/win/unavailable_media_platform.h"

#include "media/core/media_log.h"

#include <QDebug>

namespace {

class NoSessions : public MediaSessionManager {
public:
    QList<MediaSessionPtr> get_sessions() const override { return {}; }
};

} // namespace

Task<std::shared_ptr<MediaSessionManager>> UnavailableMediaPlatform::request_session_manager() {
    // Reads and sets the flag in one atomic step, so overlapping requests still log once; the lazy
    // task gets here when awaited, not when called.
    if (!_reported.exchange(true))
        qCWarning(lcMedia).noquote() << "Media sessions are unavailable:" << _reason;
    co_return std::make_shared<NoSessions>();
}

QString UnavailableMediaPlatform::app_display_name(const QString &app_user_model_id) {
    throw PlatformError("no application information for " + app_user_model_id.toStdString());
}
