#include "app/single_instance.h"

#include "prefs/definitions.h"

#include <QDir>
#include <QStandardPaths>

QString SingleInstance::server_name() {
    // XDG_RUNTIME_DIR, or Qt's private /tmp/runtime-<user> stand-in, which Qt
    // only hands out when it belongs to this user with mode 0700. A plain name
    // would land in the shared /tmp, where another account could take it.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = get_temp_dir();
    return QDir(dir).filePath(QString::fromLatin1(APP_ID));
}
