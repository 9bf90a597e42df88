#include "app/exit_signals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace {

QPointer<ExitSignals> g_instance;

// Console events reach a console build (and a GUI build started from one).
BOOL WINAPI on_console_event(DWORD type) {
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (g_instance)
            QMetaObject::invokeMethod(g_instance.data(), &ExitSignals::requested,
                                      Qt::QueuedConnection);
        return TRUE;
    default:
        return FALSE;
    }
}

// A GUI build has no console: logoff and shutdown arrive as WM_ENDSESSION on
// its top-level windows (the tray's hidden window included). The process may
// be ended as soon as the message returns, so the request is delivered
// directly, not through the event loop.
class EndSessionFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && g_instance && !_delivered) {
            _delivered = true;
            Q_EMIT g_instance->requested();
        }
        return false;
    }

private:
    bool _delivered = false;
};

EndSessionFilter g_end_session_filter;

} // namespace

ExitSignals::ExitSignals(QObject *parent) : QObject(parent) {
    g_instance = this;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(&g_end_session_filter);
}

ExitSignals::~ExitSignals() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(&g_end_session_filter);
    SetConsoleCtrlHandler(on_console_event, FALSE);
}
