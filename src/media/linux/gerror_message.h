#pragma once

#include <glib.h>

#include <QString>

// The error's message, freeing the error; "unknown error" for none.
QString take_message(GError *error);
