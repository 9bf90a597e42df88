#include "prefs/definitions.h"
#include "prefs/platform_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

namespace {

// An installed copy (its uninstaller beside it) keeps its settings per user
// even where it could write next to itself: a per-user install, or wine,
// where Program Files is writable.
bool is_installed_copy(const QString &src_dir) {
    return QFileInfo::exists(QDir(src_dir).filePath(QStringLiteral("Uninstall.exe")));
}

// Asked of the file system itself: attributes and ACL summaries do not tell
// whether Program Files takes a new file from this user.
bool takes_new_files(const QString &dir) {
    QFile probe(QDir(dir).filePath(QStringLiteral(".tavelorium-write-probe")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

namespace platform_paths {

QString executable_path() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    if (n == 0 || n >= std::size(buffer))
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(n)));
}

QString config_dir() {
    // Tests (and anyone who wants the settings elsewhere) name the folder that
    // holds the configuration folder, as XDG_CONFIG_HOME does on Linux: a
    // build tree is writable and would otherwise count as a portable copy.
    const QString home = qEnvironmentVariable(CONFIG_HOME_VARIABLE);
    if (!home.isEmpty())
        return QDir(QDir::fromNativeSeparators(home)).filePath(QString::fromLatin1(APP_NAME));
    const QString root = ROOT_DIR();
    if (IS_WIN_PORTABLE && !is_installed_copy(SRC_DIR()) && takes_new_files(root))
        return root;
    QString appdata = qEnvironmentVariable("APPDATA");
    if (appdata.isEmpty())
        appdata = QDir(QDir::homePath()).filePath(QStringLiteral("AppData/Roaming"));
    return QDir(QDir::fromNativeSeparators(appdata)).filePath(QString::fromLatin1(APP_NAME));
}

void keep_private(const QString &) {}

} // namespace platform_paths
