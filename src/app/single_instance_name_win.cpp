#include "app/single_instance.h"

#include "prefs/definitions.h"

QString SingleInstance::server_name() {
    // Pipe names are machine-wide: qualify the name by the user so that one
    // account's pipe cannot stand in for another's.
    QString user = qEnvironmentVariable("USERNAME");
    user.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QString::fromLatin1(APP_ID) + QLatin1Char('-') + user;
}
