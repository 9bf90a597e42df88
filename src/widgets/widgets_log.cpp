/*
 * Gives the declared logging category its single definition, with name and default threshold.
 */
#include "widgets/widgets_log.h"

Q_LOGGING_CATEGORY(lcWidgets, "tavelorium.widgets", QtWarningMsg)
