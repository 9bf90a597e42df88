/*
 * Turns a GLib error into a QString, copying the text before freeing the error that owns it.
 */
#include "media/linux/gerror_message.h"

QString take_message(GError *error) {
    if (!error)
        return QStringLiteral("unknown error");
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}
