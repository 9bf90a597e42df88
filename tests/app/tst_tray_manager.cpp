// The tray's two-preference table, followed live, and its menu.

#include "app/app.h"
#include "app/tray_manager.h"
#include "app_support.h"
#include "shell/locale_manager.h"
#include "shell_support.h"
#include "ui/main_window.h"
#include "ui/mini_player_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

// Checks when the tray icon shows, whether closing the last window ends the program, and what the
// tray's menu, tooltip and clicks do. One application object serves the whole run, while test
// functions build their own TrayManager on the stack, usually over a fresh Prefs file and a lambda
// that plays the tray host. Results are read from the icon, from Qt's application-wide
// quit-on-last-window flag and from a real event loop run. Because that flag, the language and the
// application's windows outlive a single test, tests that change the language or show the main
// window put it back or hide it before they end.
Q_DECLARE_METATYPE(SocketManager::Status)

namespace {

using OptText = std::optional<QString>;

// Runs the application's event loop with one window shown and closed; the
// result tells whether closing the last window ended the loop.
bool closing_last_window_quits() {
    // This must be the only visible window: with another one still open, closing it would not
    // count as closing the last, and the loop would run into the timeout whatever the setting.
    QWidget window;
    window.show();
    QTimer close_it;
    close_it.setSingleShot(true);
    QObject::connect(&close_it, &QTimer::timeout, &window, &QWidget::close);
    QTimer give_up;
    give_up.setSingleShot(true);
    // 42 marks the timeout. A loop ended by the last window closing returns 0, so any other way
    // out than this timer reads as "quits".
    QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(42); });
    // Both timers are armed before exec() but can fire only inside it. The window closes in the
    // loop's first turns; if the loop then lives on, give_up ends it after 500 ms, so each "does
    // not quit" answer costs half a second.
    close_it.start(0);
    give_up.start(500);
    return QApplication::exec() != 42;
}

} // namespace

class TestTrayManager : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _config;
    QTemporaryDir _stores;
    // Shared by the test functions, so a main window created in one of them still exists in the
    // next.
    std::unique_ptr<TaveloriumApp> _tavelorium;

private Q_SLOTS:
    void initTestCase() {
        shell::use_private_config(_config);
        // Written before the application is built, so that the link stays idle until a test starts
        // it; the tooltip tests count on "Not connected" at the start.
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        _tavelorium = apptest::make_app();
    }

    // Drops the application while the QApplication and both temporary folders still exist.
    void cleanupTestCase() { _tavelorium.reset(); }

    void table_data() {
        QTest::addColumn<OptText>("show_tray");
        // The optional keeps "never stored" apart from "stored as empty text", which the rows
        // below expect to behave differently.
        QTest::addColumn<OptText>("hide_on_close");
        QTest::addColumn<bool>("tray_host");
        QTest::addColumn<bool>("icon_shown");
        QTest::addColumn<bool>("close_quits");

        // Across the rows icon_shown follows show_tray alone, while close_quits is false only when
        // both preferences count as on and a host exists.
        QTest::newRow("nothing stored") << OptText{} << OptText{} << true << false << true;
        QTest::newRow("tray off, hide on") << OptText("0") << OptText("1") << true << false << true;
        QTest::newRow("tray on") << OptText("1") << OptText{} << true << true << true;
        QTest::newRow("tray on, hide off") << OptText("1") << OptText("0") << true << true << true;
        QTest::newRow("tray on, hide on") << OptText("1") << OptText("1") << true << true << false;
        // A desktop without a tray host: hiding would leave a process that
        // nothing can bring back.
        QTest::newRow("tray on, hide on, no tray host")
            << OptText("1") << OptText("1") << false << true << true;
        // Compare with "nothing stored": there both keys are absent and the icon stays hidden,
        // here both are present but empty, so the icon shows and closing hides.
        QTest::newRow("empty texts count as on")
            << OptText("") << OptText("") << true << true << false;
    }

    void table() {
        QFETCH(OptText, show_tray);
        QFETCH(OptText, hide_on_close);
        QFETCH(bool, tray_host);
        QFETCH(bool, icon_shown);
        QFETCH(bool, close_quits);

        // One file per row, named after its tag, so no row reads what another stored. Two rows
        // with the same tag would share a file.
        Prefs store(_stores.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini"));
        // An absent value is not written at all; writing an empty text instead would turn the
        // preference on.
        if (show_tray)
            store.set(PrefsKey::SHOW_TRAY, *show_tray);
        if (hide_on_close)
            store.set(PrefsKey::HIDE_ON_CLOSE, *hide_on_close);

        TrayManager tray(*_tavelorium, store, [tray_host] { return tray_host; });
        // Qt reports here whether the icon was asked to show, not whether a desktop displays it,
        // which is why the row without a host still expects true.
        QCOMPARE(tray.tray->isVisible(), icon_shown);
        // The flag is checked first, then the behaviour, since the host is asked again at the
        // close and could change the outcome. The flag may still be false from the row before, so
        // the constructor has to set it both ways.
        QCOMPARE(QApplication::quitOnLastWindowClosed(), close_quits);
        QCOMPARE(closing_last_window_quits(), close_quits);
    }

    void follows_the_settings_at_once_data() {
        QTest::addColumn<bool>("writable");
        QTest::newRow("saved") << true;
        // Settings that cannot be saved still hold for this run.
        QTest::newRow("not saved") << false;
    }
    void follows_the_settings_at_once() {
        QFETCH(bool, writable);
        // A regular file where the folder should be: nothing can be written there.
        const QString blocker = _stores.filePath(QStringLiteral("not-a-folder"));
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. The path "not-a-folder/prefs.ini" then has a file as its parent.
        QFile(blocker).open(QIODevice::WriteOnly);
        Prefs store(writable ? _stores.filePath(QStringLiteral("live.ini"))
                             : blocker + QStringLiteral("/prefs.ini"));
        // Has to be registered before the first set() below. It also makes the warning compulsory:
        // the test fails if no matching message arrives.
        if (!writable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        TrayManager tray(*_tavelorium, store, [] { return true; });
        QVERIFY(!tray.tray->isVisible());
        QVERIFY(QApplication::quitOnLastWindowClosed());

        store.set(PrefsKey::HIDE_ON_CLOSE, QStringLiteral("1"));
        // Hiding on close needs the tray icon.
        QVERIFY(QApplication::quitOnLastWindowClosed());

        // Hide on close was stored earlier without effect; turning the icon on must bring it into
        // force without writing that key again.
        store.set(PrefsKey::SHOW_TRAY, QStringLiteral("1"));
        QVERIFY(tray.tray->isVisible());
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QVERIFY(!closing_last_window_quits());

        store.set(PrefsKey::SHOW_TRAY, QStringLiteral("0"));
        QVERIFY(!tray.tray->isVisible());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(closing_last_window_quits());

        // Other keys leave the decision alone.
        QApplication::setQuitOnLastWindowClosed(false);
        // With show_tray at "0" the table's answer would be true, so the false planted above
        // survives only if this write does not trigger a new decision.
        store.set(PrefsKey::THEME, QStringLiteral("dark"));
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        // A key the tray does follow: the decision is made again and replaces the planted false
        // with true.
        store.set(PrefsKey::HIDE_ON_CLOSE, QStringLiteral("0"));
        QVERIFY(QApplication::quitOnLastWindowClosed());
    }

    // With no tray to come back from, closing the last window always quits.
    void no_tray_never_hides_on_close() {
        Prefs store(_stores.filePath(QStringLiteral("notray.ini")));
        store.set(PrefsKey::SHOW_TRAY, QStringLiteral("1"));
        store.set(PrefsKey::HIDE_ON_CLOSE, QStringLiteral("1"));
        TrayManager tray(*_tavelorium, store, [] { return false; });
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(closing_last_window_quits());
    }

    // The tray host is asked again when the last window closes: one that went
    // away meanwhile must not swallow the window, one that came late at
    // login takes it.
    void tray_host_changes_before_the_close_data() {
        QTest::addColumn<bool>("host_at_start");
        QTest::addColumn<bool>("host_at_close");
        QTest::newRow("host went away") << true << false;
        QTest::newRow("host came late") << false << true;
    }
    void tray_host_changes_before_the_close() {
        QFETCH(bool, host_at_start);
        QFETCH(bool, host_at_close);
        Prefs store(_stores.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini"));
        store.set(PrefsKey::SHOW_TRAY, QStringLiteral("1"));
        store.set(PrefsKey::HIDE_ON_CLOSE, QStringLiteral("1"));
        bool host = host_at_start;
        // Captured by reference, so the assignment below changes the answer without telling the
        // manager. The variable is declared first and so outlives the tray that asks it.
        TrayManager tray(*_tavelorium, store, [&host] { return host; });
        QCOMPARE(QApplication::quitOnLastWindowClosed(), !host_at_start);
        host = host_at_close;
        // For "host went away" the flag starts as false, yet the close must quit. For "host came
        // late" it starts as true, yet the loop must survive until the timeout.
        QCOMPARE(closing_last_window_quits(), !host_at_close);
    }

    void menu_entries() {
        TrayManager tray(*_tavelorium);
        QCOMPARE(tray.tray->contextMenu(), tray.context_menu.get());
        const QList<QAction *> actions = tray.context_menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0], tray.action_show_app);
        QCOMPARE(actions[1], tray.action_mini_player);
        QCOMPARE(actions[2], tray.action_exit);
        QCOMPARE(tray.action_show_app->text(), QStringLiteral("Show Tavelorium"));
        QCOMPARE(tray.action_mini_player->text(), QStringLiteral("Mini Player Mode"));
        QCOMPARE(tray.action_exit->text(), QStringLiteral("Exit"));
        QVERIFY(!tray.tray->icon().isNull());
    }

    // The tooltip names the link's state as it changes, with the first
    // paragraph of a failure's reason.
    void tooltip_follows_the_link_data() {
        QTest::addColumn<SocketManager::Status>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("searching") << SocketManager::BROADCAST_CONNECTED << QString()
                                   << "Tavelorium Connect\nSearching for the phone…";
        QTest::newRow("pairing") << SocketManager::DEVICE_PAIRED << "10.0.0.7"
                                 << "Tavelorium Connect\nConnected to the phone at 10.0.0.7";
        QTest::newRow("stopped") << SocketManager::DISCONNECTED << QString()
                                 << "Tavelorium Connect\nNot connected";
        // The reason is cut at its blank line: "Port 5000 is taken by another program." goes under
        // the state, and "Choose another port." is left out.
        QTest::newRow("failed")
            << SocketManager::DISCONNECTED
            << "Port 5000 is taken by another program.\n\nChoose another port."
            << "Tavelorium Connect\nNot connected\nPort 5000 is taken by another program.";
    }
    void tooltip_follows_the_link() {
        QFETCH(SocketManager::Status, status);
        QFETCH(QString, message);
        TrayManager tray(*_tavelorium);
        QCOMPARE(tray.tray->toolTip(), QStringLiteral("Tavelorium Connect\nNot connected"));
        // The signal is sent by hand, with no link running. The check follows without an event
        // loop turn, so the tooltip has to be updated during the emit.
        Q_EMIT _tavelorium->socket->status_signal(status, message);
        QTEST(tray.tray->toolTip(), "tooltip");
    }

    // The real link, in a namespace with loopback alone: the search starts
    // and fails, and the tooltip follows both.
    void tooltip_follows_the_real_link() {
        TrayManager tray(*_tavelorium);
        QStringList seen;
        // Connected after the TrayManager is built. Qt calls slots in the order of connection, so
        // the tooltip recorded here is the one the manager has already updated for this signal.
        QObject::connect(_tavelorium->socket.get(), &SocketManager::status_signal, tray.tray.get(),
                         [&] { seen << tray.tray->toolTip(); });
        _tavelorium->socket->connect_socket();
        QTRY_VERIFY(!_tavelorium->socket->is_connected());
        // Waits for exactly two status changes, the search and its failure, before the texts are
        // read by index.
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen[0], QStringLiteral("Tavelorium Connect\nSearching for the phone…"));
        QCOMPARE(seen[1], QStringLiteral("Tavelorium Connect\nNot connected\n"
                                         "It looks like your internet is down."));
        _tavelorium->socket->stop();
    }

    // A tray made after the link failed (a start at login, a tray host that
    // came late) says why from the start.
    void tooltip_made_after_a_failure() {
        _tavelorium->socket->connect_socket();
        QTRY_VERIFY(!_tavelorium->socket->get_status_with_message().second.isEmpty());
        TrayManager tray(*_tavelorium);
        QCOMPARE(tray.tray->toolTip(), QStringLiteral("Tavelorium Connect\nNot connected\n"
                                                      "It looks like your internet is down."));
        _tavelorium->socket->stop();
    }

    // A language switch while the app runs reaches the menu, which is no
    // visible window.
    void menu_follows_a_language_switch() {
        TrayManager tray(*_tavelorium);
        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        locale_manager().load_lang();
        // A failed comparison returns from the function at once, so the guard is what brings
        // English back for the tests that compare English texts.
        const auto english = qScopeGuard([] {
            prefs().set(PrefsKey::LANG, QStringLiteral("en"));
            locale_manager().load_lang();
        });
        // Runs the event loop until the new text arrives. The two checks after it do not wait, so
        // the other texts must have changed by then too.
        QTRY_COMPARE(tray.action_exit->text(), QStringLiteral("Beenden"));
        QCOMPARE(tray.action_show_app->text(), QStringLiteral("Tavelorium anzeigen"));
        QCOMPARE(tray.tray->toolTip(), QStringLiteral("Tavelorium Connect\nNicht verbunden"));
    }

    // Started at login: no window where the tray can bring one back, else the
    // main window minimised; the link searches; "show_tray" stays as stored.
    void background_start_data() {
        QTest::addColumn<bool>("tray_host");
        // This row has to come first: it expects that no main window exists yet, and the other row
        // creates one in the shared application.
        QTest::newRow("tray") << true;
        QTest::newRow("no tray host") << false;
    }
    void background_start() {
        QFETCH(bool, tray_host);
        Prefs store(_stores.filePath(QString::fromLatin1(QTest::currentDataTag()) + "-bg.ini"));
        TrayManager tray(*_tavelorium, store, [tray_host] { return tray_host; });
        // A spy records only what is emitted after its creation, so it stands before the start
        // that sets the link searching.
        QSignalSpy link(_tavelorium->socket.get(), &SocketManager::status_signal);
        tray.show_for_this_run();
        _tavelorium->open_start_windows(TaveloriumApp::Start::background, tray_host);

        QVERIFY(!link.isEmpty());
        QCOMPARE(link.first().first().value<SocketManager::Status>(),
                 SocketManager::BROADCAST_CONNECTED);
        _tavelorium->socket->stop();
        // The icon is shown for this run only; nothing may be written to the store, not even when
        // the icon appears.
        QCOMPARE(store.get_raw(PrefsKey::SHOW_TRAY), std::nullopt);
        QVERIFY(!_tavelorium->windows().mini_player());
        QStringList visible;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Hidden top-level widgets, such as menus, are listed too and are skipped here. A
            // minimised window still counts as visible in Qt, so the row without a host finds
            // "MainWindow".
            if (w->isVisible())
                visible << QString::fromLatin1(w->metaObject()->className());
        }
        if (tray_host) {
            QVERIFY(tray.tray->isVisible());
            QCOMPARE(visible, QStringList{});
            // Closing a window shown later hides it into the tray, as stored.
            QVERIFY(QApplication::quitOnLastWindowClosed());
            // show_tray is still not stored, so it is the icon shown for this run that lets hiding
            // on close take effect.
            store.set(PrefsKey::HIDE_ON_CLOSE, QStringLiteral("1"));
            QVERIFY(!QApplication::quitOnLastWindowClosed());
            // A later start from the desktop's menu asks for the window,
            // which does not exist yet; so does a click on the icon.
            QVERIFY(!_tavelorium->windows().main_window());
            _tavelorium->activate();
            QVERIFY(_tavelorium->windows().main_window());
            QVERIFY(_tavelorium->windows().main_window()->isVisible());
            _tavelorium->windows().main_window()->hide();
            // A context click is for the menu and must leave the window hidden; the plain click
            // below brings it back. Hiding the window first is what makes the two distinguishable.
            Q_EMIT tray.tray->activated(QSystemTrayIcon::Context);
            QVERIFY(!_tavelorium->windows().main_window()->isVisible());
            Q_EMIT tray.tray->activated(QSystemTrayIcon::Trigger);
            QVERIFY(_tavelorium->windows().main_window()->isVisible());
            _tavelorium->windows().main_window()->hide();
        } else {
            QVERIFY(!tray.tray->isVisible());
            QCOMPARE(visible, QStringList{QStringLiteral("MainWindow")});
            QVERIFY(_tavelorium->windows().main_window()->isMinimized());
            // Leaves no visible window behind in the shared application.
            _tavelorium->windows().main_window()->hide();
        }
    }

    void exit_entry_ends_the_event_loop() {
        TrayManager tray(*_tavelorium);
        // The zero timer fires once run() has its loop going; triggering the entry before that
        // would have no loop to end.
        QTimer::singleShot(0, tray.action_exit, &QAction::trigger);
        QTimer give_up;
        give_up.setSingleShot(true);
        QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(42); });
        give_up.start(2000);
        // 0 means the menu entry ended the loop; 42 would mean that it had no effect for two
        // seconds.
        QCOMPARE(_tavelorium->run(), 0);
    }
};

QTEST_MAIN(TestTrayManager)
#include "tst_tray_manager.moc"
