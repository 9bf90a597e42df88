#include "prefs/platform_paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform_paths {

QString executable_path() {
    const QFileInfo link(QStringLiteral("/proc/self/exe"));
    const QString target = link.symLinkTarget();
    return target;
}

QString config_base_dir() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return xdg;
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
}

bool joins_app_name() {
    return true;
}

} // namespace platform_paths
