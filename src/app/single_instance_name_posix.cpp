#include "app/single_instance.h"

#include "prefs/definitions.h"

#include <QDir>

QString SingleInstance::server_name() {
    // A plain name would land in the shared /tmp, where another account could
    // take it.
    return QDir(get_runtime_dir()).filePath(QString::fromLatin1(APP_ID));
}
