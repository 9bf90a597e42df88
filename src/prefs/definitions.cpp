#include "prefs/definitions.h"

#include "prefs/platform_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool has_assets(const QString &dir) {
    return QFileInfo(QDir(dir).filePath(QStringLiteral("assets"))).isDir();
}

} // namespace

QString src_dir_for_executable(const QString &exe) {
    if (exe.isEmpty())
        return QDir::currentPath();
    const QString exe_dir = QFileInfo(exe).absolutePath();
    // The first match wins: for /opt/x/bin/app with assets only in /opt/x, the second candidate
    // matches and is cleaned from /opt/x/bin/.. to /opt/x.
    const QStringList candidates = {
        exe_dir,
        QDir(exe_dir).filePath(QStringLiteral("..")),
        QDir(exe_dir).filePath(QStringLiteral("../" TAV_INSTALL_DATADIR "/tavelorium-connect")),
    };
    for (const QString &candidate : candidates) {
        if (has_assets(candidate))
            return QDir::cleanPath(candidate);
    }
    // Without a match the path is still usable, but ASSETS_DIR() then names a folder that does not
    // exist.
    return exe_dir;
}

QString SRC_DIR() {
    // Not cached: tests switch TAVELORIUM_SRC_DIR between cases.
    const QString forced = qEnvironmentVariable("TAVELORIUM_SRC_DIR");
    if (!forced.isEmpty())
        return QDir::cleanPath(forced);
    return src_dir_for_executable(platform_paths::executable_path());
}

QString ROOT_DIR() {
    return QDir::cleanPath(QDir(SRC_DIR()).filePath(QStringLiteral("..")));
}

QString ASSETS_DIR() {
    return QDir(SRC_DIR()).filePath(QStringLiteral("assets"));
}

QString get_temp_dir() {
    const QString dir = QDir::cleanPath(platform_paths::config_dir());
    // The settings, the covers and the analyser's configuration are the
    // user's alone: nobody else may look into the folder that holds them.
    QDir().mkpath(dir);
    platform_paths::keep_private(dir);
    return dir;
}

QString get_runtime_dir() {
    // Qt hands out XDG_RUNTIME_DIR, or its own /tmp/runtime-<user> stand-in,
    // only when the folder belongs to this user with mode 0700.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? get_temp_dir() : runtime;
}
