#pragma once

#include <QLoggingCategory>

// Off unless enabled, e.g. QT_LOGGING_RULES="tavelorium.*.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
