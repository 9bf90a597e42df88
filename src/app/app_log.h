#pragma once

#include <QLoggingCategory>

// "tavelorium.app": warnings by default; QT_LOGGING_RULES="tavelorium.*.info=true" shows the rest.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

// --verbose: every tavelorium.* category logs its debug and info lines too.
// QT_LOGGING_RULES still has the last word, so a user can quieten one of them.
void enable_verbose_logging();
