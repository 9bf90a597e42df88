/*
 * Finds the running executable through /proc and places the configuration folder under
 * XDG_CONFIG_HOME, or under ~/.config when that is unset or empty.
 */
#include "prefs/platform_paths.h"

#include "prefs/definitions.h"

#include <QDir>
#include <QFileInfo>

namespace platform_paths {

QString executable_path() {
    const QFileInfo link(QStringLiteral("/proc/self/exe"));
    // Empty when the link cannot be resolved.
    const QString target = link.symLinkTarget();
    return target;
}

QString config_dir() {
    QString base = qEnvironmentVariable(CONFIG_HOME_VARIABLE);
    if (base.isEmpty())
        base = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QString::fromLatin1(APP_NAME));
}

} // namespace platform_paths
