#pragma once

#include <QLoggingCategory>

// "tavelorium.ui": warnings by default; QT_LOGGING_RULES="tavelorium.*.info=true" shows the rest.
// (Not named ui_log.h: AUTOUIC takes every included ui_*.h for a generated form.)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
