#include "shell/autostart.h"

#include "prefs/definitions.h"
#include "shell/shell_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// $XDG_CONFIG_HOME/autostart, read by every desktop that follows the XDG
// autostart rules at login. A relative or empty XDG_CONFIG_HOME is ignored.
QString autostart_dir() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("autostart"));
}

QString entry_path() {
    return QDir(autostart_dir()).filePath(QStringLiteral(TAV_DESKTOP_ID ".desktop"));
}

// The program as the desktop should start it. Inside an AppImage the binary
// lives in a mount that is gone after logout; the image itself stays.
QString program_path() {
    const QString image = qEnvironmentVariable("APPIMAGE");
    return image.isEmpty() ? QCoreApplication::applicationFilePath() : image;
}

// One argument of an Exec line: quoted, with the characters that are special
// inside quotes escaped, then '\' and '%' escaped once more for the file's
// own string rules.
QString exec_argument(const QString &argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return quoted;
}

class XdgAutostart final : public Autostart {
public:
    bool is_enabled() const override {
        QFile file(entry_path());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Desktops turn an entry off without removing it.
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
                return false;
        }
        return true;
    }

    bool set_enabled(bool on) override { return on ? _write() : _remove(); }

private:
    static bool _write() {
        if (!QDir().mkpath(autostart_dir())) {
            qCWarning(lcShell).noquote() << "cannot create" << autostart_dir();
            return false;
        }
        QSaveFile file(entry_path());
        if (!file.open(QIODevice::WriteOnly)) {
            qCWarning(lcShell).noquote() << "cannot write" << file.fileName() << file.errorString();
            return false;
        }
        const QString entry =
            QStringLiteral("[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=%1\n"
                           "Exec=%2 %3\n"
                           "Icon=%4\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n")
                .arg(QLatin1String(APP_DISPLAY_NAME), exec_argument(program_path()),
                     QLatin1String(BACKGROUND_OPTION), QStringLiteral(TAV_DESKTOP_ID));
        file.write(entry.toUtf8());
        if (!file.commit()) {
            qCWarning(lcShell).noquote() << "cannot write" << file.fileName() << file.errorString();
            return false;
        }
        return true;
    }

    static bool _remove() {
        QFile file(entry_path());
        if (!QFileInfo::exists(file.fileName()) || file.remove())
            return true;
        qCWarning(lcShell).noquote() << "cannot remove" << file.fileName() << file.errorString();
        return false;
    }
};

} // namespace

std::unique_ptr<Autostart> system_autostart() {
    return std::make_unique<XdgAutostart>();
}
