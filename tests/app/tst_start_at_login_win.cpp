// Start at login on Windows, as a user meets it: the settings' switch writes
// the per-user Run entry (here in wine's registry), the entry's command is
// read back the way Windows reads it and started, and the app it starts runs
// in the background with no window. Switched off, the entry goes, and other
// programs' entries stay.

#include "autostart_switch.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell_support.h"
#include "ui/main_settings_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>

#include <windows.h>

#include <shellapi.h>

namespace {

constexpr wchar_t RUN_KEY[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring ENTRY = QString::fromLatin1(APP_DISPLAY_NAME).toStdWString();

// A value of the Run key as Windows reads it at login, or nothing.
std::optional<QString> run_value(const std::wstring &name) {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, name.c_str(), RRF_RT_REG_SZ, nullptr,
                     value.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(value.c_str());
}

bool set_run_value(const std::wstring &name, const QString &command) {
    const std::wstring text = command.toStdWString();
    return RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, name.c_str(), REG_SZ, text.c_str(),
                           DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void remove_run_value(const std::wstring &name) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY, name.c_str());
}

// The command line split as a started program's C runtime splits it.
QStringList split_command(const QString &command) {
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(command.toStdWString().c_str(), &count);
    QStringList result;
    for (int i = 0; arguments && i < count; ++i)
        result << QString::fromWCharArray(arguments[i]);
    LocalFree(arguments);
    return result;
}

// Titles of the visible top-level windows of a process.
QStringList visible_windows(qint64 pid) {
    struct Search {
        DWORD pid;
        QStringList titles;
    } search{DWORD(pid), {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *found = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == found->pid && IsWindowVisible(window)) {
                wchar_t title[256] = {};
                GetWindowTextW(window, title, 256);
                found->titles << QString::fromWCharArray(title);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.titles;
}

} // namespace

class TestStartAtLogin : public QObject {
    Q_OBJECT

    QTemporaryDir _config;

    static bool _shown_as_on() {
        MainSettingsDialog dialog;
        return dialog.option_autostart->is_checked();
    }

private Q_SLOTS:
    void initTestCase() {
        shell::use_private_config(_config);
        register_resources();
        locale_manager().load_lang();
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));
        prefs().set(PrefsKey::SHOW_TRAY, QStringLiteral("0"));
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        remove_run_value(ENTRY);
    }

    void cleanup() { remove_run_value(ENTRY); }

    void round_trip() {
        // Another program's entry, which nothing here may touch.
        const std::wstring other = L"Another Program";
        const QString other_command = QStringLiteral("\"C:\\Other\\other.exe\" /quiet");
        QVERIFY(set_run_value(other, other_command));
        const auto drop_other = qScopeGuard([&] { remove_run_value(other); });

        QVERIFY(!run_value(ENTRY));
        QVERIFY(click_autostart_switch(true));
        const std::optional<QString> command = run_value(ENTRY);
        QVERIFY(command);
        // The switch runs in this test, so the entry names the test program.
        const QStringList arguments = split_command(*command);
        QCOMPARE(arguments, (QStringList{QDir::toNativeSeparators(
                                             QCoreApplication::applicationFilePath()),
                                         QStringLiteral("--background")}));
        QVERIFY(_shown_as_on());

        // What the login starts: the app with the entry's arguments.
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavelorium.*.info=true"));
        env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(shell::app_binary(), arguments.mid(1));
        QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));
        QByteArray out;
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "app output:\n" << out;
        });
        QTRY_VERIFY_WITH_TIMEOUT((out += app.readAll()).contains("started in the background"),
                                 60000);
        QCOMPARE(app.state(), QProcess::Running);
        QCOMPARE(visible_windows(app.processId()), QStringList{});
        app.kill();
        QVERIFY(app.waitForFinished(10000));

        // Off: the entry is gone, the other one stays as it was.
        QVERIFY(click_autostart_switch(false));
        QVERIFY(!run_value(ENTRY));
        QVERIFY(!_shown_as_on());
        QCOMPARE(run_value(other), std::optional<QString>(other_command));
    }

    // The entry is the state: one written elsewhere (by the installer of an
    // earlier version, or by hand) shows as on, and the switch removes it.
    void entry_written_elsewhere_shows_as_on() {
        QVERIFY(set_run_value(ENTRY, QStringLiteral("\"C:\\Old\\tavelorium-connect.exe\"")));
        QVERIFY(_shown_as_on());
        QVERIFY(click_autostart_switch(false));
        QVERIFY(!run_value(ENTRY));
    }
};

QTEST_MAIN(TestStartAtLogin)
#include "tst_start_at_login_win.moc"
