#include "prefs/definitions.h"
#include "prefs/platform_paths.h"

#include <QDir>

#include <windows.h>

namespace platform_paths {

QString executable_path() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    if (n == 0 || n >= std::size(buffer))
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(n)));
}

QString config_base_dir() {
    if (IS_WIN_PORTABLE)
        return ROOT_DIR();
    const QString appdata = qEnvironmentVariable("APPDATA");
    if (!appdata.isEmpty())
        return appdata;
    return QDir(QDir::homePath()).filePath(QStringLiteral("AppData/Roaming"));
}

bool joins_app_name() {
    return !IS_WIN_PORTABLE;
}

} // namespace platform_paths
