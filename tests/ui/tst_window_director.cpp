// Which window is on screen, and where the one player widget is, after each
// way a run starts and each thing the user or the desktop then does: real
// main window, mini player and player on the offscreen platform.

#include "fake_gui_application.h"
#include "window_fixture.h"

#include "player/audio_player.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/resources.h"
#include "ui/main_window.h"
#include "ui/mini_player_window.h"
#include "ui/window_director.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Names what is visible, joined by a plus sign: both windows at once would give "main+mini", which
// matches no row of the table. A minimised window still counts as visible in Qt, so it gets a name
// of its own.
QString shown(const WindowDirector &director) {
    QStringList on;
    if (MainWindow *main = director.main_window(); main && main->isVisible())
        on << (main->isMinimized() ? QStringLiteral("main minimised") : QStringLiteral("main"));
    if (MiniPlayerWindow *mini = director.mini_player(); mini && mini->isVisible())
        on << QStringLiteral("mini");
    return on.isEmpty() ? QStringLiteral("none") : on.join(u'+');
}

// Goes by the player's top-level window, whether or not that window is visible, so a player in a
// closed window still has a place. "loose" means that it exists but sits in neither window; no row
// expects that.
QString player_place(const WindowDirector &director) {
    AudioPlayer *player = director.player();
    if (!player)
        return QStringLiteral("none");
    if (director.main_window() && player->window() == director.main_window())
        return QStringLiteral("main");
    if (director.mini_player() && player->window() == director.mini_player())
        return QStringLiteral("mini");
    return QStringLiteral("loose");
}

} // namespace

// A table of starts and steps drives a real director. Each row sets the preferences, opens the
// start windows, takes its steps and then compares three things: the visible windows, the player's
// place and whether records reach the player. A new application and director are made for every
// row, so nothing carries over but the fixture and the preferences.
class TestWindowDirector : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::WindowFixture> _fixture;
    std::unique_ptr<FakeGuiApplication> _app;
    // Built on *_app, so it must go first. Being declared after it gives that order on
    // destruction, and cleanup() keeps to it as well.
    std::unique_ptr<WindowDirector> _director;

    // One step of the user or the desktop; false when it cannot be taken.
    bool take(const QString &step) {
        WindowDirector &d = *_director;
        // Steps are plain words, so a row reads as a story. A word not listed here returns false,
        // which fails the row and names the step instead of passing over a misspelling.
        if (step == u"activate") {
            d.activate();
        } else if (step == u"tray show") {
            d.show_main_window();
        } else if (step == u"tray mini") {
            d.toggle_mini_player();
        } else if (step == u"expand") {
            if (!d.mini_player())
                return false;
            d.mini_player()->btn_expand->click();
        } else if (step == u"mini closed") { // the window system's close
            if (!d.mini_player())
                return false;
            // QWidget's close() is called by its qualified name, so this comes from outside and
            // not from the expand button. The table expects different results: this leaves no
            // window, expanding brings the main one.
            d.mini_player()->QWidget::close();
        } else if (step == u"main closed") {
            if (!d.main_window())
                return false;
            d.main_window()->close();
        } else if (step == u"main shown") { // the desktop shows it (taskbar)
            if (!d.main_window())
                return false;
            // Shows the window directly, past the director, which has to notice it by itself and
            // put the mini player away.
            d.main_window()->show();
        } else {
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        _fixture = std::make_unique<wintest::WindowFixture>();
        QVERIFY(_fixture->config_ok());
        register_resources();
        // Many rows close or hide the last visible window. With Qt's default that could ask the
        // application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // The director goes before the application it refers to. Objects given to deleteLater() are
    // then deleted at once, since a leftover mini player would be counted among the top-level
    // widgets of the next row.
    void cleanup() {
        _director.reset();
        _app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windows_after_start_and_steps_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("player_column");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("player");
        // Whether records are handed to the player.
        QTest::addColumn<bool>("records");

        using L = QStringList;
        // Starts: "main" and "mini" as "run_as_player" says, "tray" in the
        // background with a tray, "no tray" in the background without one.
        QTest::newRow("main") << "main" << true << L{} << "main" << "main" << true;
        QTest::newRow("mini") << "mini" << true << L{} << "mini" << "mini" << true;
        // In the tray nothing is built for the player until a window is wanted, hence "none" in
        // both columns.
        QTest::newRow("tray") << "tray" << true << L{} << "none" << "none" << false;
        // Without a tray the user needs something to click, so the main window is there but
        // minimised. It holds the player, yet gets no records until it is restored.
        QTest::newRow("no tray")
            << "no tray" << true << L{} << "main minimised" << "main" << false;
        QTest::newRow("main without player column")
            << "main" << false << L{} << "main" << "none" << false;

        // A second start.
        QTest::newRow("main, activate") << "main" << true << L{"activate"} << "main" << "main"
                                        << true;
        QTest::newRow("mini, activate: no main window to bring")
            << "mini" << true << L{"activate"} << "mini" << "mini" << true;
        QTest::newRow("tray, activate opens the main window")
            << "tray" << true << L{"activate"} << "main" << "main" << true;
        QTest::newRow("no tray, activate restores")
            << "no tray" << true << L{"activate"} << "main" << "main" << true;
        QTest::newRow("main closed, activate")
            << "main" << true << L{"main closed", "activate"} << "main" << "main" << true;

        // The tray's entries.
        QTest::newRow("main, tray mini") << "main" << true << L{"tray mini"} << "mini" << "mini"
                                         << true;
        QTest::newRow("mini, tray show") << "mini" << true << L{"tray show"} << "main" << "main"
                                         << true;
        QTest::newRow("tray, tray mini") << "tray" << true << L{"tray mini"} << "mini" << "mini"
                                         << true;
        QTest::newRow("tray, tray show") << "tray" << true << L{"tray show"} << "main" << "main"
                                         << true;
        QTest::newRow("main without player column, tray mini")
            << "main" << false << L{"tray mini"} << "mini" << "mini" << true;

        // The mini player's own close and the others.
        QTest::newRow("mini, expand") << "mini" << true << L{"expand"} << "main" << "main"
                                      << true;
        // The main window has no column to put the player in, so expanding leaves no player at
        // all, where the row above moves it over.
        QTest::newRow("mini without player column, expand releases the player")
            << "mini" << false << L{"expand"} << "main" << "none" << false;
        QTest::newRow("main, tray mini, expand")
            << "main" << true << L{"tray mini", "expand"} << "main" << "main" << true;
        // A mini player closed from outside keeps its player and goes on getting records although
        // no window is visible. A closed main window keeps its player too, but gets none, as the
        // last row shows.
        QTest::newRow("mini closed from outside keeps its player")
            << "mini" << true << L{"mini closed"} << "none" << "mini" << true;
        QTest::newRow("mini closed from outside, tray mini")
            << "mini" << true << L{"mini closed", "tray mini"} << "mini" << "mini" << true;
        QTest::newRow("mini closed from outside, tray show")
            << "mini" << true << L{"mini closed", "tray show"} << "main" << "main" << true;

        // However the main window comes back, the mini player goes.
        QTest::newRow("main, tray mini, desktop shows main")
            << "main" << true << L{"tray mini", "main shown"} << "main" << "main" << true;
        QTest::newRow("main, tray mini, activate")
            << "main" << true << L{"tray mini", "activate"} << "main" << "main" << true;
        QTest::newRow("main closed") << "main" << true << L{"main closed"} << "none" << "main"
                                     << false;
    }

    void windows_after_start_and_steps() {
        QFETCH(QString, start);
        QFETCH(bool, player_column);
        QFETCH(QStringList, steps);

        // Both preferences are stored before the application and the director are made, so the
        // start already finds them.
        prefs().set(PrefsKey::RUN_AS_PLAYER, start == u"mini" ? QStringLiteral("1")
                                                               : QStringLiteral("0"));
        prefs().set(PrefsKey::SHOW_PLAYER,
                    player_column ? QStringLiteral("1") : QStringLiteral("0"));
        _app = std::make_unique<FakeGuiApplication>(prefs());
        _director = std::make_unique<WindowDirector>(*_app);
        // The two refer to each other: the director takes the application in its constructor, and
        // the application is told of the director afterwards, before any window opens.
        _app->director = _director.get();

        const bool background = start == u"tray" || start == u"no tray";
        // The last argument is false only for "no tray", so "main" and "mini" start with a tray as
        // well. Which of those two opens is decided by the stored preference, not by an argument.
        _director->open_start_windows(background ? WindowDirector::Start::background
                                                 : WindowDirector::Start::normal,
                                      start != u"no tray");
        for (const QString &step : steps)
            QVERIFY2(take(step), qPrintable(step));

        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH of their own.
        QTEST(shown(*_director), "shown");
        QTEST(player_place(*_director), "player");
        QTEST(_director->player_on_screen() != nullptr, "records");
        // The windows asked the director, never the recorder.
        QCOMPARE(_app->calls, QStringList());
        // The mini player's own close leaves nothing behind.
        QPointer<MiniPlayerWindow> mini = _director->mini_player();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(_director->mini_player(), mini.data());
        const QWidgetList tops = QApplication::topLevelWidgets();
        // Counts mini players among the top-level widgets, which would also find one the director
        // has lost track of. There must be one if the director has one, and otherwise none.
        const int minis = int(std::count_if(tops.cbegin(), tops.cend(), [](QWidget *w) {
            return qobject_cast<MiniPlayerWindow *>(w) != nullptr;
        }));
        QCOMPARE(minis, mini ? 1 : 0);
    }
};

QTEST_MAIN(TestWindowDirector)
#include "tst_window_director.moc"
