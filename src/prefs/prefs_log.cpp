/*
 * Defines the logging category, which by default lets through warnings and above.
 */
#include "prefs/prefs_log.h"

Q_LOGGING_CATEGORY(lcPrefs, "tavelorium.prefs", QtWarningMsg)
