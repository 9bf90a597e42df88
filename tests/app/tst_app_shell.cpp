// The application object's shell duties: the style sheets and the icon theme
// on every theme decision (keeping the old look when a style sheet is
// missing), bringing the main window forward for a second start, and the
// phone's address handed to the link.

#include "app/app.h"
#include "app_support.h"
#include "player/audio_player.h"
#include "prefs/definitions.h"
#include "shell/icon_manager.h"
#include "shell/theme_manager.h"
#include "shell_support.h"
#include "ui/main_window.h"
#include "ui/mini_player_window.h"

#include <QVBoxLayout>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString read_style(const QString &name) {
    QFile file(QDir(ASSETS_DIR()).filePath(QStringLiteral("styles/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestAppShell : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _config;
    std::unique_ptr<TaveloriumApp> _tavelorium;

private Q_SLOTS:
    void initTestCase() {
        shell::use_private_config(_config);
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        prefs().set(PrefsKey::THEME, QStringLiteral("light"));
        prefs().set(PrefsKey::PHONE_ADDRESS, QStringLiteral("10.9.8.7"));
        QVERIFY(!read_style(QStringLiteral("global.qss")).isEmpty());
        _tavelorium = apptest::make_app();
    }

    void cleanupTestCase() { _tavelorium.reset(); }

    void applied_at_construction() {
        QCOMPARE(qApp->styleSheet(), shell::app_style_sheet(false));
        QCOMPARE(icon_manager().theme(), QStringLiteral("light"));
    }

    // Stored at start, then each change as the main window stores it; what
    // cannot be a phone's address leaves the link without one.
    void phone_address_reaches_the_link() {
        QCOMPARE(_tavelorium->socket->phone_address.load(), 0x0a090807u);
        prefs().set(PrefsKey::PHONE_ADDRESS, QStringLiteral("192.168.1.20"));
        QCOMPARE(_tavelorium->socket->phone_address.load(), 0xc0a80114u);
        prefs().set(PrefsKey::PHONE_ADDRESS, QStringLiteral("127.0.0.1"));
        QCOMPARE(_tavelorium->socket->phone_address.load(), 0u);
        prefs().set(PrefsKey::PHONE_ADDRESS, QStringLiteral("192.168.1.20"));
        prefs().set(PrefsKey::PHONE_ADDRESS, QString());
        QCOMPARE(_tavelorium->socket->phone_address.load(), 0u);
    }

    void follows_each_decision() {
        prefs().set(PrefsKey::THEME, QStringLiteral("dark"));
        theme_manager().trigger();
        QCOMPARE(qApp->styleSheet(), shell::app_style_sheet(true));
        QCOMPARE(icon_manager().theme(), QStringLiteral("dark"));

        prefs().set(PrefsKey::THEME, QStringLiteral("light"));
        theme_manager().trigger();
        QCOMPARE(qApp->styleSheet(), shell::app_style_sheet(false));
        QCOMPARE(icon_manager().theme(), QStringLiteral("light"));

        // With "system" the platform decides, here going dark.
        prefs().set(PrefsKey::THEME, QStringLiteral("system"));
        shell::switch_platform_palette(true);
        QCOMPARE(qApp->styleSheet(), shell::app_style_sheet(true));
        QCOMPARE(icon_manager().theme(), QStringLiteral("dark"));
        shell::switch_platform_palette(false);
    }

    void missing_style_sheet_keeps_the_current_look() {
        prefs().set(PrefsKey::THEME, QStringLiteral("dark"));
        theme_manager().trigger();
        const QString before = qApp->styleSheet();
        QCOMPARE(before, shell::app_style_sheet(true));

        // An assets folder without the light sheet.
        QTemporaryDir src;
        QVERIFY(QDir().mkpath(src.filePath(QStringLiteral("assets/styles"))));
        for (const char *name : {"global.qss", "dark-theme.qss"}) {
            QVERIFY(QFile::copy(QDir(ASSETS_DIR()).filePath(QStringLiteral("styles/") + name),
                                src.filePath(QStringLiteral("assets/styles/") + name)));
        }
        const QByteArray old_src = qgetenv("TAVELORIUM_SRC_DIR");
        qputenv("TAVELORIUM_SRC_DIR", src.path().toUtf8());

        prefs().set(PrefsKey::THEME, QStringLiteral("light"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("style sheets missing")));
        theme_manager().trigger();
        QCOMPARE(qApp->styleSheet(), before);
        QCOMPARE(icon_manager().theme(), QStringLiteral("dark"));

        qputenv("TAVELORIUM_SRC_DIR", old_src);
        theme_manager().trigger();
        QCOMPARE(qApp->styleSheet(), shell::app_style_sheet(false));
    }

    void activate_without_main_window_does_nothing() {
        QVERIFY(!_tavelorium->windows().main_window());
        _tavelorium->activate();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void activate_brings_the_main_window_forward() {
        _tavelorium->windows().show_main_window();
        MainWindow *window = _tavelorium->windows().main_window();
        QVERIFY(window);
        window->showMinimized();
        QVERIFY(window->windowState() & Qt::WindowMinimized);

        _tavelorium->activate();
        QVERIFY(!(window->windowState() & Qt::WindowMinimized));
        QVERIFY(window->isVisible());
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        // Only for a moment, and the window stays shown afterwards.
        QTRY_VERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(window->isVisible());
    }

    // Showing the main window closes the mini player the way its expand
    // button does: the player comes back into the main window, or is
    // released when the main window shows no player.
    void showing_the_main_window_closes_the_mini_player_data() {
        QTest::addColumn<bool>("show_player");
        QTest::newRow("player shown") << true;
        QTest::newRow("player hidden") << false;
    }
    void showing_the_main_window_closes_the_mini_player() {
        QFETCH(bool, show_player);
        _tavelorium->windows().show_main_window();
        prefs().set(PrefsKey::SHOW_PLAYER, show_player ? QStringLiteral("1") : QStringLiteral("0"));
        _tavelorium->windows().open_mini_player();
        QVERIFY(_tavelorium->windows().mini_player());
        QVERIFY(_tavelorium->windows().player());
        QVERIFY(!_tavelorium->windows().main_window()->isVisible());

        _tavelorium->windows().show_main_window();
        QVERIFY(!_tavelorium->windows().mini_player());
        QVERIFY(_tavelorium->windows().main_window()->isVisible());
        if (show_player) {
            QVERIFY(_tavelorium->windows().player());
            QVERIFY(_tavelorium->windows().main_window()->ui->player_container->indexOf(
                        _tavelorium->windows().player()) >= 0);
        } else {
            QVERIFY(!_tavelorium->windows().player());
        }
        prefs().set(PrefsKey::SHOW_PLAYER, QStringLiteral("1"));
    }

    // One main window for the whole run: showing it again reuses it.
    void main_window_is_created_once() {
        _tavelorium->windows().hide_main_window();
        MainWindow *window = _tavelorium->windows().main_window();
        QVERIFY(window && !window->isVisible());
        _tavelorium->windows().show_main_window();
        QCOMPARE(_tavelorium->windows().main_window(), window);
        QVERIFY(window->isVisible());
        window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(_tavelorium->windows().main_window(), window);
    }
};

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
