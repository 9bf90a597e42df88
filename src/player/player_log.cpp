/*
 * Defines a logging category that drops messages below warning by default.
 */
#include "player/player_log.h"

Q_LOGGING_CATEGORY(lcPlayer, "tavelorium.player", QtWarningMsg)
