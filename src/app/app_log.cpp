#include "app/app_log.h"

Q_LOGGING_CATEGORY(lcApp, "tavelorium.app", QtWarningMsg)

void enable_verbose_logging() {
    QLoggingCategory::setFilterRules(
        QStringLiteral("tavelorium.*.debug=true\ntavelorium.*.info=true"));
}
