// A start with "lang = de": the start-up order of the entry point (resources,
// application object, language, tray) shows German texts.

#include "app/app.h"
#include "app/tray_manager.h"
#include "app_support.h"
#include "link/socket_manager.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell_support.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestGermanStart : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _config;

private Q_SLOTS:
    void initTestCase() {
        shell::use_private_config(_config);
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        prefs().set(PrefsKey::THEME, QStringLiteral("dark"));
    }

    void german_texts() {
        register_resources();
        const auto tavelorium = apptest::make_app();
        locale_manager().load_lang();
        TrayManager tray(*tavelorium);

        QCOMPARE(tray.action_show_app->text(), QStringLiteral("Tavelorium anzeigen"));
        QCOMPARE(tray.action_mini_player->text(), QStringLiteral("Mini-Player-Modus"));
        QCOMPARE(tray.action_exit->text(), QStringLiteral("Beenden"));

        // The link's own messages follow the language too.
        SocketManager socket([](int, const QByteArray &) { return true; });
        socket.port = 0;
        QSignalSpy status(&socket, &SocketManager::status_signal);
        socket.connect_socket();
        QTRY_COMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(1).toString(), QStringLiteral("Der Socket-Port ist ungültig"));

        // The menu in the dark look, for a person to look at.
        tray.context_menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(tray.context_menu.get()));
        QVERIFY(tray.context_menu->grab().save(
            QDir(shell::shots_dir()).filePath(QStringLiteral("tray-menu-de.png"))));
        tray.context_menu->hide();
    }
};

QTEST_MAIN(TestGermanStart)
#include "tst_german_start.moc"
