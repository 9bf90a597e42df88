/*
 * Implements login start through one value under the user's Run key. Each call opens the key
 * afresh, so changes made elsewhere are seen. Enabling overwrites an existing value, and disabling
 * removes it.
 */
#include "shell/autostart.h"

#include "prefs/definitions.h"
#include "shell/shell_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

// The per-user Run key: Windows starts every command listed there at login.
constexpr char RUN_KEY[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class RunKeyAutostart final : public Autostart {
public:
    bool is_enabled() const override {
        const QSettings run(QString::fromLatin1(RUN_KEY), QSettings::NativeFormat);
        // Only the value's presence counts; the command stored in it is not compared.
        return run.contains(_value_name());
    }

    bool set_enabled(bool on) override {
        QSettings run(QString::fromLatin1(RUN_KEY), QSettings::NativeFormat);
        if (on) {
            const QString program =
                QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
            // The quotes keep a path with blanks together as one program name, apart from the
            // option.
            run.setValue(
                _value_name(),
                QStringLiteral("\"%1\" %2").arg(program, QLatin1String(BACKGROUND_OPTION)));
        } else {
            run.remove(_value_name());
        }
        // Pushes the change out now, so that the status and the presence check below judge the
        // finished write.
        run.sync();
        if (run.status() != QSettings::NoError || run.contains(_value_name()) != on) {
            qCWarning(lcShell) << "cannot change the Run key entry";
            return false;
        }
        return true;
    }

private:
    static QString _value_name() { return QString::fromLatin1(APP_DISPLAY_NAME); }
};

} // namespace

std::unique_ptr<Autostart> system_autostart() {
    return std::make_unique<RunKeyAutostart>();
}
