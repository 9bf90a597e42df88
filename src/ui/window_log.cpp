/*
 * Holds the one definition behind the category the header declares.
 */
#include "ui/window_log.h"

Q_LOGGING_CATEGORY(lcUi, "tavelorium.ui", QtWarningMsg)
