#pragma once

#include <QLoggingCategory>

// "tavelorium.widgets": warnings by default; QT_LOGGING_RULES="tavelorium.*.info=true" shows the rest.
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
