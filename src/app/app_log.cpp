#include "app/app_log.h"

#ifdef Q_OS_WIN
#include <QtGlobal>

#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcApp, "tavelorium.app", QtWarningMsg)

void enable_verbose_logging() {
#ifdef Q_OS_WIN
    // A program without a console of its own has Qt log to the debugger even
    // when its standard error goes somewhere (a file, a pipe), and --verbose
    // promises standard error. Qt decides at the first message, which has not
    // come yet.
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN)
        qputenv("QT_FORCE_STDERR_LOGGING", "1");
#endif
    QLoggingCategory::setFilterRules(
        QStringLiteral("tavelorium.*.debug=true\ntavelorium.*.info=true"));
}
