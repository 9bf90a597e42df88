#include "app/app_log.h"

Q_LOGGING_CATEGORY(lcApp, "tavelorium.app", QtWarningMsg)
