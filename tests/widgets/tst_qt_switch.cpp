/*
 * Exercises the sliding switch through its knob position, its painted pixels and its toggled
 * signal. Images are rendered from the switch alone and sampled at fixed points on the middle row,
 * where knob and track are told apart by colour. Points within the slide are reached by setting
 * the animation's time by hand, while tests of where it ends let it run in real time. Tests that
 * depend on focus use a window with a second widget, because a focused switch is painted in other
 * colours.
 */
#include "pixels.h"
#include "widgets/qt_switch.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QColor PRIMARY(QStringLiteral("#9e37f3"));
const QColor GREY(QStringLiteral("#41454a"));
const QColor WHITE(Qt::white);

// Half of the switch's 28 px height, where the knob is at its widest.
constexpr int MID_Y = 14;
constexpr int KNOB_OFF_X = 14; // centre of the knob at rest (3 + 11)
constexpr int KNOB_ON_X = 37;  // centre of the knob at the end (26 + 11)

// Scales the alpha the colour already has, so an opaque colour at 0.4 ends up with an alpha of
// 102.
QColor faded(QColor color, double opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// Source-over compositing of two translucent colours.
QColor over(QColor top, QColor bottom) {
    // The combined alpha: two layers at 40% give 0.4 + 0.4 * 0.6 = 0.64.
    const double a = top.alphaF() + bottom.alphaF() * (1 - top.alphaF());
    auto mix = [&](double t, double b) {
        // Dividing by a turns the weighted sum back into a plain colour, so at least one of the
        // two must not be fully transparent. Faded white over faded GREY has a red of (255 * 0.4 +
        // 65 * 0.24) / 0.64, about 184.
        return (t * top.alphaF() + b * bottom.alphaF() * (1 - top.alphaF())) / a;
    };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()), a);
}

// A window with the switch and a second focusable widget to move focus to.
struct Window {
    // Owns the other two: the layout makes them its children, so the plain pointers stay valid as
    // long as this struct does.
    QWidget widget;
    QtSwitch *toggle;
    QWidget *other;

    // This only asks for activation. Tests must wait for the window to become active before they
    // rely on focus.
    explicit Window(bool checked = false) : toggle(new QtSwitch(checked)), other(new QWidget) {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(toggle);
        other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(other);
        widget.show();
        widget.activateWindow();
    }
};

} // namespace

class TestQtSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void born_checked_shows_the_knob_at_the_end();
    void born_unchecked_shows_the_knob_at_the_start();
    void slides_with_out_quad_over_280_ms();
    void ends_where_the_state_says();
    void the_same_state_again_does_nothing();
    void reversing_mid_way_starts_from_the_knob();
    void colours_data();
    void colours();
    void the_whole_area_toggles_data();
    void the_whole_area_toggles();
    void clicking_gives_focus_and_swaps_colours();
    void space_toggles_when_focused();
    void disabled_ignores_clicks_and_keys();
};

// A switch created checked must not slide into place: the knob is at 26 and the animation stopped
// before anything is shown. It also has its full size by then, so it can be rendered without a
// window.
void TestQtSwitch::born_checked_shows_the_knob_at_the_end() {
    QtSwitch toggle(true);
    QCOMPARE(toggle.size(), QSize(52, 28));
    QCOMPARE(toggle.circle_position(), 26.0);
    QCOMPARE(toggle.animation()->state(), QAbstractAnimation::Stopped);

    const QImage image = render_alone(toggle);
    QCOMPARE(image.pixelColor(KNOB_ON_X, MID_Y), WHITE);
    QCOMPARE(image.pixelColor(KNOB_OFF_X, MID_Y), PRIMARY);
    QCOMPARE(image.pixelColor(26 + 1, MID_Y), WHITE);   // knob's left edge region
    QCOMPARE(image.pixelColor(26 - 2, MID_Y), PRIMARY); // just left of it
}

void TestQtSwitch::born_unchecked_shows_the_knob_at_the_start() {
    QtSwitch toggle;
    QCOMPARE(toggle.circle_position(), 3.0);
    const QImage image = render_alone(toggle);
    QCOMPARE(image.pixelColor(KNOB_OFF_X, MID_Y), WHITE);
    QCOMPARE(image.pixelColor(KNOB_ON_X, MID_Y), GREY);
    // The pill's corners are empty.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(51, 27)), 0);
    // Column 0 lies on the rounded end, where antialiasing may take a little off full opacity, so
    // 255 is not demanded.
    QCOMPARE(image.pixelColor(0, MID_Y).alpha() > 200, true);
}

void TestQtSwitch::slides_with_out_quad_over_280_ms() {
    QtSwitch toggle;
    // No event loop runs in this test, so the animation starts but its clock stands still until
    // setCurrentTime() moves it.
    toggle.setChecked(true);
    QPropertyAnimation *animation = toggle.animation();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(toggle.circle_position(), 3.0);

    // OutQuad: progress 1 - (1 - t)^2 over a 23 px run.
    const struct {
        int ms;
        double position;
    } steps[] = {{70, 3 + 23 * 0.4375}, {140, 3 + 23 * 0.75}, {210, 3 + 23 * 0.9375}, {280, 26}};
    // At 70 ms a quarter of the time has gone: 1 - 0.75^2 = 0.4375, so the knob is at 3 + 23 *
    // 0.4375 = 13.0625. Setting the full 280 ms also ends the animation, which is why it counts as
    // stopped below.
    for (const auto &step : steps) {
        animation->setCurrentTime(step.ms);
        QVERIFY2(
            qAbs(toggle.circle_position() - step.position) < 0.01,
            qPrintable(QStringLiteral("%1 ms: %2").arg(step.ms).arg(toggle.circle_position())));
    }
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);

    // The track follows the state at once; the knob shows where it is.
    QtSwitch midway;
    // Halfway in time the knob is at 20.25. Column 6 is then bare track, already in the colour for
    // on, and column 20 + 11 = 31 is the middle of the knob.
    midway.setChecked(true);
    midway.animation()->setCurrentTime(140);
    const QImage image = render_alone(midway);
    QCOMPARE(image.pixelColor(KNOB_OFF_X - 8, MID_Y), PRIMARY);
    QCOMPARE(image.pixelColor(qRound(midway.circle_position()) + 11, MID_Y), WHITE);
}

void TestQtSwitch::ends_where_the_state_says() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    // With the focus on the switch the knob would be grey and the track white, and the pixel
    // checks below would fail.
    window.other->setFocus();
    QtSwitch &toggle = *window.toggle;
    toggle.setChecked(true);
    // Lets the event loop run the slide in real time, polling until it has stopped.
    QTRY_COMPARE(toggle.animation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(toggle.circle_position(), 26.0);
    QCOMPARE(render_alone(toggle).pixelColor(KNOB_ON_X, MID_Y), WHITE);

    toggle.setChecked(false);
    QTRY_COMPARE(toggle.animation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(toggle.circle_position(), 3.0);
    QCOMPARE(render_alone(toggle).pixelColor(KNOB_OFF_X, MID_Y), WHITE);
}

// QAbstractButton emits toggled only when the state changes, and without a change no slide may
// start either.
void TestQtSwitch::the_same_state_again_does_nothing() {
    QtSwitch toggle(true);
    QSignalSpy spy(&toggle, &QAbstractButton::toggled);
    toggle.setChecked(true);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(toggle.animation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(toggle.circle_position(), 26.0);
}

void TestQtSwitch::reversing_mid_way_starts_from_the_knob() {
    QtSwitch toggle;
    toggle.setChecked(true);
    toggle.animation()->setCurrentTime(140);
    const double from = toggle.circle_position(); // 20.25

    toggle.setChecked(false);
    QPropertyAnimation *animation = toggle.animation();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // The way back is a new run from time 0 whose start value is where the knob is now, so it does
    // not jump to 26 first.
    QCOMPARE(animation->currentTime(), 0);
    QVERIFY(qAbs(toggle.circle_position() - from) < 0.01);

    animation->setCurrentTime(140); // still a full 280 ms run for the shorter way
    // Three quarters of the way from 20.25 back to 3: 20.25 - 17.25 * 0.75 = 7.3125.
    QVERIFY(qAbs(toggle.circle_position() - (from + (3 - from) * 0.75)) < 0.01);
    animation->setCurrentTime(280);
    QCOMPARE(toggle.circle_position(), 3.0);
}

// Focus swaps the roles: the track turns white and the knob grey, whether on or off. No row is
// both focused and disabled, since a disabled widget cannot hold the focus.
void TestQtSwitch::colours_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("track");
    QTest::addColumn<QColor>("knob");

    QTest::newRow("off") << false << false << true << GREY << WHITE;
    QTest::newRow("on") << true << false << true << PRIMARY << WHITE;
    QTest::newRow("off, focused") << false << true << true << WHITE << GREY;
    QTest::newRow("on, focused") << true << true << true << WHITE << GREY;
    // Track and knob are both drawn at 40%, so the knob lets the track show through.
    QTest::newRow("off, disabled")
        << false << false << false << faded(GREY, 0.4) << over(faded(WHITE, 0.4), faded(GREY, 0.4));
    QTest::newRow("on, disabled") << true << false << false << faded(PRIMARY, 0.4)
                                  << over(faded(WHITE, 0.4), faded(PRIMARY, 0.4));
}

void TestQtSwitch::colours() {
    QFETCH(bool, checked);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(QColor, track);
    QFETCH(QColor, knob);

    // Created in its final state, so no slide is under way and the knob is at rest when the image
    // is taken.
    Window window(checked);
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.toggle->setEnabled(enabled);
    if (focused)
        window.toggle->setFocus();
    else
        window.other->setFocus();
    QCOMPARE(window.toggle->hasFocus(), focused);

    const QImage image = render_alone(*window.toggle);
    const int knob_x = checked ? KNOB_ON_X : KNOB_OFF_X;
    // The track is sampled at the end away from the knob: column 8 when on, with the knob at 26 to
    // 48, and column 43 when off, with the knob at 3 to 25.
    const int track_x = checked ? KNOB_OFF_X - 6 : KNOB_ON_X + 6;
    // Translucent colours lose a little to rounding on the way through the premultiplied image, so
    // a difference of 2 per channel is allowed.
    QVERIFY2(near_color(image.pixelColor(track_x, MID_Y), track, 2),
             qPrintable(image.pixelColor(track_x, MID_Y).name(QColor::HexArgb)));
    QVERIFY2(near_color(image.pixelColor(knob_x, MID_Y), knob, 2),
             qPrintable(image.pixelColor(knob_x, MID_Y).name(QColor::HexArgb)));
}

// The corners are outside the painted pill and fully transparent, yet a click there must count:
// the target is the whole 52 by 28 rectangle.
void TestQtSwitch::the_whole_area_toggles_data() {
    QTest::addColumn<QPoint>("point");
    QTest::newRow("knob") << QPoint(KNOB_OFF_X, MID_Y);
    QTest::newRow("far end of the track") << QPoint(48, MID_Y);
    QTest::newRow("top left corner") << QPoint(0, 0);
    QTest::newRow("bottom right corner") << QPoint(51, 27);
}

void TestQtSwitch::the_whole_area_toggles() {
    QFETCH(QPoint, point);
    QtSwitch toggle;
    toggle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toggle));
    QSignalSpy spy(&toggle, &QAbstractButton::toggled);

    QTest::mouseClick(&toggle, Qt::LeftButton, {}, point);
    QVERIFY(toggle.isChecked());
    // The second click comes without waiting for the slide, so a moving knob must not block it.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, point);
    QVERIFY(!toggle.isChecked());
    QCOMPARE(spy.count(), 2);
}

void TestQtSwitch::clicking_gives_focus_and_swaps_colours() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.other->setFocus();
    QTest::mouseClick(window.toggle, Qt::LeftButton, {}, QPoint(40, MID_Y));
    QVERIFY(window.toggle->isChecked());
    QVERIFY(window.toggle->hasFocus());
    // The state changes with the click, but the knob needs the whole slide before its end position
    // can be sampled.
    QTRY_COMPARE(window.toggle->circle_position(), 26.0);

    const QImage image = render_alone(*window.toggle);
    // Checked and focused, so the track is white rather than PRIMARY.
    QCOMPARE(image.pixelColor(KNOB_OFF_X, MID_Y), WHITE);
    QCOMPARE(image.pixelColor(KNOB_ON_X, MID_Y), GREY);
}

void TestQtSwitch::space_toggles_when_focused() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.toggle->setFocus();
    // keyClick() sends press and release, and the button toggles on the release, so each call
    // flips the state once.
    QTest::keyClick(window.toggle, Qt::Key_Space);
    QVERIFY(window.toggle->isChecked());
    QTest::keyClick(window.toggle, Qt::Key_Space);
    QVERIFY(!window.toggle->isChecked());
}

void TestQtSwitch::disabled_ignores_clicks_and_keys() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.toggle->setEnabled(false);
    QSignalSpy spy(window.toggle, &QAbstractButton::toggled);

    QTest::mouseClick(window.toggle, Qt::LeftButton, {}, QPoint(40, MID_Y));
    QTest::keyClick(window.toggle, Qt::Key_Space);
    // The count also catches an even number of flips, which the final state alone would hide.
    QCOMPARE(spy.count(), 0);
    QVERIFY(!window.toggle->isChecked());
}

// Creates the QApplication the widgets need and runs the slots. The .moc include below it supplies
// the meta-object code, as the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestQtSwitch)
#include "tst_qt_switch.moc"
