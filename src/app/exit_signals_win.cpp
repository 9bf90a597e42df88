#include "app/exit_signals.h"

#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace {

QPointer<ExitSignals> g_instance;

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

} // namespace

ExitSignals::ExitSignals(QObject *parent) : QObject(parent) {
    g_instance = this;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

ExitSignals::~ExitSignals() {
    SetConsoleCtrlHandler(on_console_event, FALSE);
}
