/*
 * Tests an animated row of bars whose heights follow a wave driven by one number, phase, which
 * runs from 0 to 1 and wraps. Most tests set phase directly or call update_phase, so they need no
 * timer, then render the widget and measure the bars from pixel coverage. Only the toggle test
 * lets the real timer run. The expected heights come from a cosine easing between a rest height
 * and a peak height.
 */
#include "pixels.h"
#include "widgets/qt_spinner_dots.h"

#include <QTest>

#include <cmath>

namespace {

// Height of the bar drawn through column x, as the sum of its coverage.
double column_height(const QImage &image, int x) {
    // Partly covered pixels count as fractions: 22 full pixels and two half-covered ones give a
    // height of 23, so heights are not limited to whole pixels.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        sum += qAlpha(image.pixel(x, y)) / 255.0;
    return sum;
}

// The column just left of each default bar's centre (centres at 4, 12, 20, 28, 36).
constexpr int BAR_COLUMNS[] = {3, 11, 19, 27, 35};

// Rounded ends cost a bar a little coverage in the measured column.
constexpr double TOLERANCE = 0.4;

// Rises smoothly from 0 at t = 0 through 0.5 at t = 0.5 to 1 at t = 1, flat at both ends.
double eased(double t) {
    return (1 - std::cos(M_PI * t)) / 2;
}

} // namespace

class TestQtSpinnerDots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void starts_hidden_and_still();
    void toggle_runs_only_while_on();
    void phase_steps_and_wraps();
    void bar_heights_at_phase_zero();
    void the_wave_runs_left_to_right();
    void bars_stay_between_rest_and_peak();
    void custom_colour_and_size();
};

void TestQtSpinnerDots::starts_hidden_and_still() {
    QWidget window;
    auto *spinner = new QtSpinnerDots(&window);
    window.show();
    // Showing a window also shows its children unless they were hidden explicitly, so the spinner
    // must have hidden itself.
    QVERIFY(spinner->isHidden());
    QVERIFY(!spinner->is_running());
    QCOMPARE(spinner->size(), QSize(40, 40));
    QCOMPARE(spinner->phase, 0.0);
}

void TestQtSpinnerDots::toggle_runs_only_while_on() {
    QWidget window;
    auto *spinner = new QtSpinnerDots(&window);
    window.show();

    spinner->toggle(true);
    // A repeated start must be harmless: the single stop below still has to halt the spinner.
    spinner->toggle(true);
    QVERIFY(spinner->isVisible());
    QVERIFY(spinner->is_running());
    // One step is 0.024, so passing 0.05 takes three steps and proves that the timer repeats.
    QTRY_VERIFY(spinner->phase > 0.05);

    spinner->toggle(false);
    QVERIFY(spinner->isHidden());
    QVERIFY(!spinner->is_running());
    const double stopped_at = spinner->phase;
    QTest::qWait(80);
    QCOMPARE(spinner->phase, stopped_at);

    spinner->toggle(true);
    QCOMPARE(spinner->phase, stopped_at); // carries on, no reset
    // Tests for a difference, not an increase, since phase may wrap past 1.
    QTRY_VERIFY(spinner->phase != stopped_at);
}

void TestQtSpinnerDots::phase_steps_and_wraps() {
    QtSpinnerDots spinner;
    spinner.update_phase();
    QVERIFY(qAbs(spinner.phase - 0.024) < 1e-9);
    spinner.phase = 0.99;
    spinner.update_phase();
    // 0.99 + 0.024 = 1.014, and the part beyond 1 is kept instead of restarting at 0.
    QVERIFY(qAbs(spinner.phase - 0.014) < 1e-9);

    QtSpinnerDots fast(nullptr, 5, Qt::red, 40, 8, 24, 4, 4, 2.0);
    fast.update_phase();
    QVERIFY(qAbs(fast.phase - 0.06) < 1e-9);
}

void TestQtSpinnerDots::bar_heights_at_phase_zero() {
    QtSpinnerDots spinner;
    const QImage image = render_alone(spinner);

    const double peak = 8 + 16 * eased(0.8);   // about 22.5
    const double rising = 8 + 16 * eased(0.4); // about 13.5
    // Each bar lags its left neighbour by 0.2 of a cycle, so at phase 0 the bars stand at 0, 0.8,
    // 0.6, 0.4 and 0.2. Height climbs for half a cycle and falls for the other half, which makes
    // 0.4 and 0.6 equal, as are 0.2 and 0.8.
    const double expected[] = {8, rising, peak, peak, rising};
    for (int i = 0; i < 5; ++i) {
        const double height = column_height(image, BAR_COLUMNS[i]);
        QVERIFY2(
            qAbs(height - expected[i]) < TOLERANCE,
            qPrintable(QStringLiteral("bar %1: %2, want %3").arg(i).arg(height).arg(expected[i])));
    }
    // Each bar is centred on the middle line, in the primary colour, with gaps between.
    QCOMPARE(image.pixelColor(19, 20), QColor(QStringLiteral("#9e37f3")));
    // The tallest bar possible reaches 12 px above the middle, to row 8, so row 7 stays empty.
    QCOMPARE(qAlpha(image.pixel(19, 20 - 13)), 0); // above the tallest bar
    QCOMPARE(qAlpha(image.pixel(8, 20)), 0);
    QCOMPARE(qAlpha(image.pixel(0, 20)), 0);
}

void TestQtSpinnerDots::the_wave_runs_left_to_right() {
    QtSpinnerDots spinner;
    const QImage at_zero = render_alone(spinner);
    spinner.phase = 0.2; // one bar's lag later
    const QImage later = render_alone(spinner);
    // The first bar has no left neighbour, which leaves four pairs. Both renders lose the same
    // coverage at the rounded ends, so a tighter limit than TOLERANCE works.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(qAbs(column_height(later, BAR_COLUMNS[i + 1]) -
                     column_height(at_zero, BAR_COLUMNS[i])) < 0.05);
    }
}

void TestQtSpinnerDots::bars_stay_between_rest_and_peak() {
    QtSpinnerDots spinner;
    // Both limits start beyond the possible range, so the first measurement replaces them.
    double lowest = 100;
    double highest = 0;
    for (int step = 0; step < 50; ++step) {
        spinner.phase = step / 50.0;
        const QImage image = render_alone(spinner);
        for (const int column : BAR_COLUMNS) {
            const double height = column_height(image, column);
            lowest = qMin(lowest, height);
            highest = qMax(highest, height);
        }
    }
    QVERIFY2(lowest > 8 - TOLERANCE && highest < 24 + TOLERANCE,
             qPrintable(QStringLiteral("%1 .. %2").arg(lowest).arg(highest)));
    // Step 25 puts phase at 0.5, where the first bar stands at its full 24 px.
    QVERIFY(highest > 24 - 1); // the peak is actually reached
}

void TestQtSpinnerDots::custom_colour_and_size() {
    QtSpinnerDots spinner(nullptr, 3, Qt::white, 20, 4, 12, 2, 2);
    QCOMPARE(spinner.size(), QSize(20, 20));
    const QImage image = render_alone(spinner);
    // Three 2 px bars with 2 px gaps, 10 px in all, centred: columns 5-6, 9-10, 13-14.
    QCOMPARE(image.pixelColor(9, 10), QColor(Qt::white));
    // Column 7 is a gap, while 3 and 16 lie outside the row of bars on either side.
    QCOMPARE(qAlpha(image.pixel(7, 10)), 0);
    QCOMPARE(qAlpha(image.pixel(3, 10)), 0);
    QVERIFY(qAlpha(image.pixel(13, 10)) > 0);
    QCOMPARE(qAlpha(image.pixel(16, 10)), 0);
}

QTEST_MAIN(TestQtSpinnerDots)
#include "tst_qt_spinner_dots.moc"
