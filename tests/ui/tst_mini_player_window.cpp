// The mini player window: stored geometry, the resize bands and their
// pointer shapes, the drag clamp, the toolbar and how closes are reported.

#include "player_fixture.h"

#include "player/audio_player.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/resources.h"
#include "shell_support.h"
#include "ui/mini_player_window.h"
#include "ui/player_settings_dialog.h"
#include "widgets/qt_image.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsEffect>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using Direction = MiniPlayerWindow::Direction;
// Test tables store their columns through Qt's meta-type system, so the optional direction is
// declared to it here, at namespace scope, before directions_data() uses it as a column type.
Q_DECLARE_METATYPE(std::optional<MiniPlayerWindow::Direction>)

class TestMiniPlayerWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::PlayerFixture> _fixture;
    // The same object the fixture holds. Its command list records what the player under test asked
    // of it, which is how the tests see a play/pause or a previous.
    std::shared_ptr<FakeMediaPlayer> _media;
    // One entry per reported close, in order, holding the flag the window passed: true when the
    // user goes back to the main window (the expand button or Escape), false when the window
    // system closed it.
    QList<bool> _closes;

    // Tests set the stored geometry before calling this, because the window takes its place and
    // size from the preference while it is built. The callback captures this test object, so the
    // window must not outlive it; each test keeps it in a local unique_ptr.
    std::unique_ptr<MiniPlayerWindow> make_window() {
        return std::make_unique<MiniPlayerWindow>(_fixture->make_player(),
                                                  [this](bool only) { _closes << only; });
    }

    // The toolbar's settings button, and the dialog it opened.
    static QPointer<PlayerSettingsDialog> open_settings(MiniPlayerWindow &window) {
        // click() runs the connected slots before it returns, so a dialog opened by them can be
        // looked up right away among the top-level widgets.
        window.btn_settings->click();
        // The first dialog of the type wins, so one left over from an earlier test would be taken
        // for the new one. The settings tests therefore wait until theirs is gone. The QPointer
        // turns null when the dialog is deleted, and it is null from the start if none was found.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<PlayerSettingsDialog *>(top))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Runs once before all tests. A QVERIFY that fails here keeps the test functions from running,
    // so they can rely on _fixture and _media being set.
    void initTestCase() {
        _fixture = std::make_unique<wintest::PlayerFixture>();
        QVERIFY(_fixture->config_ok());
        _media = _fixture->add_active(QStringLiteral("mpv"));
        QVERIFY(_media);
    }

    // Runs before every test function and again before every data row, so each starts with no
    // closes and no commands. Preferences and the application style sheet are not reset here: they
    // carry over from one test to the next.
    void init() {
        _closes.clear();
        _media->commands.clear();
    }

    void stored_geometry_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected"); // null: no stored geometry
        QTest::newRow("plain") << "10,20,300,400" << QRect(10, 20, 300, 400);
        QTest::newRow("blanks") << "10, 20, 300, 400" << QRect(10, 20, 300, 400);
        // Starts at x -100, but its centre is at x -100 + 150 = 50. With the centre on a screen
        // that begins at 0,0, the window is expected to open there unchanged, partly off the
        // screen.
        QTest::newRow("signs") << "-100,+20,300,400" << QRect(-100, 20, 300, 400);
        QTest::newRow("three") << "10,20,300" << QRect();
        QTest::newRow("five") << "10,20,300,400,5" << QRect();
        QTest::newRow("word") << "10,20,wide,400" << QRect();
        // Only whole numbers count. One bad field rejects the whole string instead of being
        // rounded or skipped.
        QTest::newRow("fraction") << "10,20,300.5,400" << QRect();
        QTest::newRow("empty") << "" << QRect();
    }

    void stored_geometry() {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        const std::optional<QRect> parsed = MiniPlayerWindow::parse_geometry(stored);
        // A rejected string yields no value, which value_or() turns into the null rectangle those
        // rows expect.
        QCOMPARE(parsed.value_or(QRect()), expected);

        // The same string now goes the whole way through the preferences, to check that the
        // constructor uses the parser's result and copes with a rejected one.
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, stored);
        auto window = make_window();
        if (expected.isNull()) {
            // Without a usable geometry the window opens at its default size. Only the size is
            // compared, not the place.
            QCOMPARE(window->size(), QSize(400, 540));
        } else {
            QCOMPARE(window->geometry(), expected);
        }
    }

    // A monitor that was there when the geometry was stored may be gone: the
    // window opens on the screen nearest to where it was, whole.
    void opens_on_a_screen_that_is_there() {
        // At x 2200 the window is meant to lie wholly to the right of the primary screen, so this
        // needs a test screen that ends before that.
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("2200,20,300,400"));
        auto window = make_window();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(screen.contains(window->geometry()));
        QCOMPARE(window->geometry().size(), QSize(300, 400));
        // The window is pushed only as far as needed: its right edge meets the screen's and y
        // stays at 20, since that coordinate already fitted. Both sides use QRect::right(), the
        // last pixel inside, so no correction by one is needed.
        QCOMPARE(window->geometry().right(), screen.right());
        QCOMPARE(window->y(), 20);
    }

    // Too small to show the controls is raised to the least that shows them.
    void never_smaller_than_its_controls() {
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("10,20,98,152"));
        auto window = make_window();
        // Shown first, because the layout gives the buttons their final places only then, and
        // their rectangles are compared below.
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        QCOMPARE(window->size(), MiniPlayerWindow::minimum_for(true));
        for (QPushButton *button : {window->player->ui.btn_prev, window->player->ui.btn_toggle,
                                    window->player->ui.btn_next}) {
            // The buttons are nested below the player, so their own coordinates mean nothing to
            // the window. mapTo() gives the top-left corner in window coordinates.
            const QRect on_window(button->mapTo(window.get(), QPoint()), button->size());
            QVERIFY2(QRect(QPoint(), window->size()).contains(on_window),
                     qPrintable(button->accessibleName()));
        }
        // The least size also holds later on, not just when the stored geometry is read:
        // QWidget::resize() is bounded by the minimum size.
        window->resize(60, 60);
        QCOMPARE(window->size(), MiniPlayerWindow::minimum_for(true));
    }

    void placement_table_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("opened");
        const QRect left(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1024);
        const QRect above(0, -900, 1600, 900);
        QTest::newRow("on the only screen")
            << QRect(100, 100, 400, 540) << QList<QRect>{left} << QRect(100, 100, 400, 540);
        QTest::newRow("on the second monitor")
            << QRect(2500, 300, 400, 540) << QList<QRect>{left, right}
            << QRect(2500, 300, 400, 540);
        // The nearest place on the screen that is left: x becomes 1920 - 400 = 1520, while y 300
        // already fits and is kept.
        QTest::newRow("second monitor gone")
            << QRect(2500, 300, 400, 540) << QList<QRect>{left} << QRect(1520, 300, 400, 540);
        // Here only y is out of range. It goes from -700 to 0, the top of the lower monitors, and
        // x stays at 200.
        QTest::newRow("monitor above gone")
            << QRect(200, -700, 400, 540) << QList<QRect>{left, right}
            << QRect(200, 0, 400, 540);
        QTest::newRow("monitor above there")
            << QRect(200, -700, 400, 540) << QList<QRect>{left, above}
            << QRect(200, -700, 400, 540);
        // The window covers x 1800 to 2199, across the border at 1920. Its centre, x 2000, is on
        // the right monitor, so it is left alone although neither monitor holds it whole.
        QTest::newRow("straddling, centre on one")
            << QRect(1800, 100, 400, 540) << QList<QRect>{left, right}
            << QRect(1800, 100, 400, 540);
        // Moving is not enough for 2000 x 1200 on a 1920 x 1080 screen: the size is cut down to
        // the screen's as well, and the window then fills it.
        QTest::newRow("larger than the screen left")
            << QRect(3000, 0, 2000, 1200) << QList<QRect>{left} << QRect(0, 0, 1920, 1080);
        // With no screens there is nothing to fit to, and the rectangle comes back as it was.
        QTest::newRow("no screens") << QRect(-5000, 0, 400, 540) << QList<QRect>{}
                                    << QRect(-5000, 0, 400, 540);
    }

    void placement_table() {
        QFETCH(QRect, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, opened);
        QCOMPARE(MiniPlayerWindow::fit_to_screens(stored, screens), opened);
    }

    // For a 400 x 540 window each band is 9 pixels wide and starts 20 pixels in from the edge,
    // both ends included: 20 to 28 on the left and top, 372 to 380 on the right, 512 to 520 at the
    // bottom. Rows one pixel past an end (19, 29, 381) expect no direction and the plain arrow.
    void directions_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<std::optional<Direction>>("direction");
        QTest::addColumn<Qt::CursorShape>("cursor");
        using D = std::optional<Direction>;
        QTest::newRow("top-left") << QPoint(24, 24) << D(Direction::TOP_LEFT)
                                  << Qt::SizeFDiagCursor;
        QTest::newRow("above the band") << QPoint(200, 19) << D() << Qt::ArrowCursor;
        QTest::newRow("top edge of band")
            << QPoint(200, 20) << D(Direction::TOP) << Qt::SizeVerCursor;
        QTest::newRow("top, inner edge")
            << QPoint(200, 28) << D(Direction::TOP) << Qt::SizeVerCursor;
        QTest::newRow("inside") << QPoint(200, 29) << D() << Qt::ArrowCursor;
        QTest::newRow("bottom-right")
            << QPoint(376, 516) << D(Direction::BOTTOM_RIGHT) << Qt::SizeFDiagCursor;
        // x 5 is outside the left band, which begins at 20, so this is the plain top edge and not
        // the corner. The top band goes on past the point where it crosses the left one.
        QTest::newRow("top, left of the left band")
            << QPoint(5, 24) << D(Direction::TOP) << Qt::SizeVerCursor;
        QTest::newRow("top-right")
            << QPoint(372, 20) << D(Direction::TOP_RIGHT) << Qt::SizeBDiagCursor;
        // A corner is where two bands overlap. This point sits on the inner end of the left band
        // (28) and the outer end of the bottom one (520), and both still count.
        QTest::newRow("bottom-left")
            << QPoint(28, 520) << D(Direction::BOTTOM_LEFT) << Qt::SizeBDiagCursor;
        QTest::newRow("bottom") << QPoint(200, 512) << D(Direction::BOTTOM) << Qt::SizeVerCursor;
        QTest::newRow("left") << QPoint(20, 300) << D(Direction::LEFT) << Qt::SizeHorCursor;
        QTest::newRow("right") << QPoint(380, 300) << D(Direction::RIGHT) << Qt::SizeHorCursor;
        QTest::newRow("right, outside") << QPoint(381, 300) << D() << Qt::ArrowCursor;
    }

    void directions() {
        QFETCH(QPoint, point);
        QFETCH(std::optional<Direction>, direction);
        QFETCH(Qt::CursorShape, cursor);
        QCOMPARE(MiniPlayerWindow::resize_direction(point, QSize(400, 540)), direction);
        // The map is looked up only when there is a direction; dereferencing an empty optional
        // would be undefined.
        QCOMPARE(direction ? MiniPlayerWindow::CURSOR_MAP[*direction] : Qt::ArrowCursor, cursor);
    }

    void pointer_follows_the_bands() {
#ifdef Q_OS_WIN
        // QSKIP leaves the test function at once, so nothing below it runs on Windows.
        QSKIP("a move without buttons is QCursor::setPos here, which wine under Xvfb does "
              "not turn into a mouse move on the window");
#endif
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("0,0,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        QTest::mouseMove(window.get(), QPoint(24, 24));
        // The move reaches the window through the event loop, so the shape is polled for and not
        // read once.
        QTRY_COMPARE(window->cursor().shape(), Qt::SizeFDiagCursor);
        // Over the cover, a child widget without mouse tracking.
        QTest::mouseMove(window.get(), QPoint(200, 200));
        // A widget without mouse tracking gets no moves while no button is held, so the window has
        // to notice by other means that the pointer has left the band and put the arrow back.
        QTRY_COMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    // A 400 x 540 window keeps at least half of itself on the desktop, which
    // may span several monitors, not all beginning at 0,0.
    void drag_clamp_data() {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QPoint>("clamped");
        // Half of 400 x 540 is 200 x 270. On the single 800 x 600 screen x may therefore run from
        // -200 to 800 - 200 = 600, and y from -270 to 600 - 270 = 330.
        const QList<QRect> one{QRect(0, 0, 800, 600)};
        const QList<QRect> two{QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)};
        const QList<QRect> left_of_primary{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 800, 600)};
        QTest::newRow("inside") << one << QPoint(100, 30) << QPoint(100, 30);
        QTest::newRow("far left and up") << one << QPoint(-900, -900) << QPoint(-200, -270);
        QTest::newRow("far right and down") << one << QPoint(2000, 2000) << QPoint(600, 330);
        // The limits themselves are allowed, so a window exactly on them does not move.
        QTest::newRow("at the bounds") << one << QPoint(-200, 330) << QPoint(-200, 330);
        QTest::newRow("straddling two monitors") << two << QPoint(700, 100) << QPoint(700, 100);
        QTest::newRow("onto the second monitor") << two << QPoint(1200, 100) << QPoint(1200, 100);
        // The two screens together reach to x 1824 and y 768, which gives 1824 - 200 = 1624 and
        // 768 - 270 = 498.
        QTest::newRow("beyond the second") << two << QPoint(5000, 5000) << QPoint(1624, 498);
        QTest::newRow("onto a monitor left of 0,0")
            << left_of_primary << QPoint(-1000, 300) << QPoint(-1000, 300);
        // The desktop begins at x -1280 here, so the left limit is -1280 - 200 = -1480. A limit
        // counted from 0 would pull the window off that monitor.
        QTest::newRow("beyond the left monitor")
            << left_of_primary << QPoint(-3000, 300) << QPoint(-1480, 300);
    }

    void drag_clamp() {
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, wanted);
        QFETCH(QPoint, clamped);
        QCOMPARE(MiniPlayerWindow::clamp_to_desktop(wanted, QSize(400, 540), screens), clamped);
    }

    void drag_from_the_cover_moves_without_toggling() {
#ifdef Q_OS_WIN
        QSKIP("Windows' own move loop follows the real pointer: synthetic events cannot end it");
#endif
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("100,50,400,540"));
        // Toggling by a click on the cover is switched on, otherwise the empty command list after
        // the drag would prove nothing.
        prefs().set(PrefsKey::TOGGLE_ON_COVER_CLICK, QStringLiteral("1"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        window->player->apply_settings();
        QtImage *cover = window->player->ui.cover;
        // The press goes to the window and not to the cover, so the cover's centre is translated
        // into window coordinates.
        const QPoint at = cover->mapTo(window.get(), cover->rect().center());
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        QTest::mouseMove(window.get(), at + QPoint(10, 0));
        QTRY_COMPARE(window->pos(), QPoint(110, 50));
        // The window has followed the pointer 10 pixels to the right, so the unmoved pointer is at
        // the original position again in window coordinates.
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at);
        QVERIFY(_media->commands.isEmpty());

        // A plain click on the cover does toggle.
        QTest::mouseClick(cover, Qt::LeftButton, {}, cover->rect().center());
        // Exactly one command in all: the click's own, and none left over from the drag.
        QCOMPARE(_media->commands, QList<AudioCommand>{AudioCommand::PLAY_PAUSE});
    }

    void resize_from_the_left_band() {
#ifdef Q_OS_WIN
        QSKIP("Windows' own resize loop follows the real pointer: synthetic events cannot end it");
#endif
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("100,50,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        // x 24 is in the middle of the left band and y 300 far from the top and bottom ones, so
        // only the left edge is dragged.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(24, 300));
        QTest::mouseMove(window.get(), QPoint(24 - 60, 300));
        // The left edge goes from 100 to 40 and the width grows by the same 60, so the right edge
        // stays put. Moving without widening, or the reverse, would fail here.
        QTRY_COMPARE(window->geometry(), QRect(40, 50, 460, 540));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(24 - 60, 300));
    }

    // Shrunk by hand past its least size, the window stops there; the edge
    // opposite the pointer's stays where it was.
    void resize_stops_at_the_least_size_data() {
        // Each drag is as long as the window's side or longer (400 of 400 across, 600 of 540
        // down), so without a limit the size would drop to zero or below.
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QString>("kept"); // which edges must not move
        QTest::newRow("left band") << QPoint(24, 300) << QPoint(400, 0) << "right";
        QTest::newRow("top band") << QPoint(200, 24) << QPoint(0, 600) << "bottom";
        QTest::newRow("right band") << QPoint(376, 300) << QPoint(-400, 0) << "left";
        QTest::newRow("top-left corner") << QPoint(24, 24) << QPoint(400, 600) << "right,bottom";
    }
    void resize_stops_at_the_least_size() {
#ifdef Q_OS_WIN
        QSKIP("Windows' own resize loop follows the real pointer: synthetic events cannot end it");
#endif
        QFETCH(QPoint, press);
        QFETCH(QPoint, by);
        QFETCH(QString, kept);
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("100,50,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        const QRect before = window->geometry();
        // Read from the shown window and not written as a number, so the test keeps working when
        // the controls and their least size change.
        const QSize least = window->minimumSize();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, press);
        QTest::mouseMove(window.get(), press + by);
        // Waits until the drag has taken effect. Comparing at once could read the old geometry,
        // whose kept edges would match for the wrong reason.
        QTRY_VERIFY(window->geometry() != before);
        const QRect after = window->geometry();
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, press + by);
        // Only the dragged axis is expected to shrink to the minimum; a side band leaves the
        // height alone.
        if (by.x() != 0)
            QCOMPARE(after.width(), least.width());
        if (by.y() != 0)
            QCOMPARE(after.height(), least.height());
        // A drag from the left or top has to move the window while resizing it. If the position
        // went on following the pointer after the size had stopped, the window would be pushed
        // along and this edge would shift.
        if (kept.contains(QLatin1String("right")))
            QCOMPARE(after.right(), before.right());
        if (kept.contains(QLatin1String("left")))
            QCOMPARE(after.left(), before.left());
        if (kept.contains(QLatin1String("bottom")))
            QCOMPARE(after.bottom(), before.bottom());
        // Rows that don't drag the top edge don't name it in the kept list, but it must not move
        // there either.
        if (!kept.contains(QLatin1String("bottom")))
            QCOMPARE(after.top(), before.top());
    }

    void toolbar_fades_in_on_enter() {
        auto window = make_window();
        QVERIFY(window->toolbar->isHidden());
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        // The real pointer may happen to be over the window when it is shown, which could bring up
        // the toolbar. A leave event first gives a known start.
        QEvent away(QEvent::Leave);
        QApplication::sendEvent(window.get(), &away);
        QTRY_VERIFY(window->toolbar->isHidden());
        QEnterEvent enter(QPointF(50, 50), QPointF(50, 50), window->mapToGlobal(QPointF(50, 50)));
        QApplication::sendEvent(window.get(), &enter);
        // Checked without waiting: the toolbar must be visible as soon as the enter event is
        // handled. Hiding is allowed to take time, hence the polling below.
        QVERIFY(window->toolbar->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window.get(), &leave);
        QTRY_VERIFY(window->toolbar->isHidden());
    }

    void closes_are_reported_and_geometry_stored() {
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("10,20,300,400"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        window->move(30, 40);
        // Closed by the window system.
        window->QWidget::close();
        QCOMPARE(_closes, QList<bool>{false});
        // Closing stores the geometry as it is now, with the moved position, in the same
        // x,y,width,height form that parse_geometry() reads.
        QCOMPARE(prefs().get_raw(PrefsKey::MINI_PLAYER_GEOMETRY), QStringLiteral("30,40,300,400"));

        // The closed window is still alive and can be shown again, so one object serves for both
        // kinds of close.
        window->show();
        window->resize(320, 410);
        window->btn_expand->click();
        // The extra parentheses are needed: the preprocessor would split the macro's arguments at
        // the comma inside the braces.
        QCOMPARE(_closes, (QList<bool>{false, true}));
        QVERIFY(!window->isVisible());
        QCOMPARE(prefs().get_raw(PrefsKey::MINI_PLAYER_GEOMETRY), QStringLiteral("30,40,320,410"));
    }

    void see_through_in_both_looks_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void see_through_in_both_looks() {
        QFETCH(bool, dark);
        register_resources();
        const QString sheet = shell::app_style_sheet(dark);
        // Without a sheet the pixels below would say nothing about either look.
        QVERIFY(!sheet.isEmpty());
        // The sheet applies to the whole application, and it is set before the window is built so
        // that the window is styled from the start.
        qApp->setStyleSheet(sheet);
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        const QImage image = window->grab().toImage();
        // Reset before the comparisons, because a failing QCOMPARE returns from the function and
        // the sheet would stay on for the tests after it.
        qApp->setStyleSheet(QString());
        // The ring around the player, where only its shadow falls.
        QCOMPARE(image.pixelColor(3, 3).alpha(), 0);
        // The player's body is drawn, opaque.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 40).alpha(), 255);
    }

    void settings_open_beside_and_go_when_closed() {
        // At x 600 there is room to the left of the window, where the dialog is expected.
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("600,50,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        QPointer<PlayerSettingsDialog> dialog = open_settings(*window);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The dialog works on the window's own player, not on a second one.
        QCOMPARE(dialog->player.data(), window->player.data());
        // QRect::right() is the last pixel inside the dialog, so one is added to get the first
        // pixel beyond it.
        QCOMPARE(dialog->geometry().right() + 1, 600); // touching the window's left edge
        dialog->footer_close_btn->click();
        // The QPointer becoming null shows that the dialog was deleted and not merely hidden. That
        // may happen only once the event loop runs, so it is polled for.
        QTRY_VERIFY(!dialog);
    }

    // Like a popup: once another window takes the focus (a click on it, as
    // the window manager gives it), the settings close and are released.
    void settings_close_when_another_window_takes_the_focus() {
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("600,50,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        QPointer<PlayerSettingsDialog> dialog = open_settings(*window);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->activateWindow();
        // The dialog must really have the focus first, or there would be no loss of focus to react
        // to. The pointer is tested on each poll because the dialog could be deleted while this
        // waits.
        QTRY_VERIFY(dialog && dialog->isActiveWindow());
        window->activateWindow();
        QTRY_VERIFY(!dialog);
        QVERIFY(window->isVisible());
    }

    // Without a compositor the ring would paint black: the card is opaque and
    // fills the window, without the player's shadow, and the bands move to
    // the window's edge. It follows the compositor both ways.
    void opaque_card_without_a_compositor() {
        // Switching is tested on a window already on screen, since a compositor can come or go at
        // any time.
        register_resources();
        qApp->setStyleSheet(shell::app_style_sheet(true));
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("100,50,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        window->set_see_through(false);
        QTRY_COMPARE(QRect(window->player->mapTo(window.get(), QPoint()), window->player->size()),
                     QRect(0, 0, 400, 540));
        // The shadow effect is switched off but stays installed, so it can be switched on again
        // further down.
        QVERIFY(!window->player->graphicsEffect()->isEnabled());
        // Without the ring the window needs less room around its controls, so the least size has
        // to be set anew for each mode.
        QCOMPARE(window->minimumSize(), MiniPlayerWindow::minimum_for(false));
        const QImage image = window->grab().toImage();
        // One pixel in from each corner of the 400 x 540 window. Opaque corners mean the card
        // isn't rounded off in this mode.
        for (const QPoint corner : {QPoint(1, 1), QPoint(398, 1), QPoint(1, 538), QPoint(398, 538)})
            QCOMPARE(image.pixelColor(corner).alpha(), 255);
        // The last argument says how far in from the window's edge the bands begin. With 0 the
        // point 4,4 is in the corner; with the default it would lie outside the bands, which start
        // at 20.
        QCOMPARE(MiniPlayerWindow::resize_direction(QPoint(4, 4), window->size(), 0),
                 std::optional<Direction>(Direction::TOP_LEFT));

        window->set_see_through(true);
        // The player is back inside a ring of 28 pixels, which ends where the inner edge of the
        // resize bands does.
        QTRY_COMPARE(window->player->mapTo(window.get(), QPoint()), QPoint(28, 28));
        QVERIFY(window->player->graphicsEffect()->isEnabled());
        qApp->setStyleSheet(QString());
    }

    // The keyboard reaches everything: Space plays and pauses, the first key
    // brings up the toolbar so Tab finds its buttons, which Enter presses.
    void keyboard_use() {
        prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY, QStringLiteral("100,50,400,540"));
        auto window = make_window();
        QVERIFY(wintest::WindowFixture::show_and_wait(window.get()));
        // A widget gets the keyboard focus only in an active window. The focus is put on the
        // window itself so that the Tab order below has a fixed start.
        window->activateWindow();
        window->setFocus();
        QTRY_VERIFY(window->hasFocus());
        window->toolbar->hide(); // as before the pointer ever came over it
        QTest::keyClick(window.get(), Qt::Key_Space);
        // Exactly one command: the key that brings up the toolbar also does its own work and isn't
        // swallowed.
        QCOMPARE(_media->commands, QList<AudioCommand>{AudioCommand::PLAY_PAUSE});
        QVERIFY(window->toolbar->isVisible());

        // Keys go to whichever widget has the focus at that moment, as real ones would. The order
        // checked is quit, settings, expand, then on into the player's own buttons.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->btn_quit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->btn_settings);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->btn_expand);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->player->ui.btn_prev);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The second command comes from Return on the previous button. A push button reacts to
        // Space by itself, but Return needs extra handling outside dialogs.
        QCOMPARE(_media->commands.size(), 2);

        // Escape goes back to the main window, as the button does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(_closes, QList<bool>{true});
        QVERIFY(!window->isVisible());
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class with
// Q_OBJECT is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestMiniPlayerWindow)
#include "tst_mini_player_window.moc"
