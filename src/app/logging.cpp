/*
 * Defines both logging categories; by default they log warnings and above.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcLink, "tavelorium.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "tavelorium.app", QtWarningMsg)
