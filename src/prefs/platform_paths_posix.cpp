/*
 * Finds the executable through /proc and the configuration folder through the environment, and
 * narrows that folder's mode bits.
 */
#include "prefs/platform_paths.h"

#include "prefs/definitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace platform_paths {

QString executable_path() {
    const QFileInfo link(QStringLiteral("/proc/self/exe"));
    // Empty when the link cannot be read; src_dir_for_executable then uses the current directory.
    const QString target = link.symLinkTarget();
    return target;
}

QString config_dir() {
    QString base = qEnvironmentVariable(CONFIG_HOME_VARIABLE);
    // Unset and empty count alike: home /home/u gives /home/u/.config/tavelorium.
    if (base.isEmpty())
        base = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QString::fromLatin1(APP_NAME));
}

// lstat does not follow links, so a symlinked folder keeps its mode. Mode 0755 becomes 0700, 0550
// becomes 0500.
void keep_private(const QString &dir) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(dir);
    // Only a folder of this user's own, and only when others could look in.
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(path.constData(), info.st_mode & 0700);
}

} // namespace platform_paths
