/*
 * Defines the media code's log category, which by default drops messages below warning level.
 */
#include "media/core/media_log.h"

Q_LOGGING_CATEGORY(lcMedia, "tavelorium.media", QtWarningMsg)
