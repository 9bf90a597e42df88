/*
 * Exercises the settings rows that put a title beside a switch or a combo box. Clicks go to the
 * row, its title or the switch itself, and a spy on the switch counts what comes of them. Text
 * colours are read back from a label rendered on its own, and layout is checked as exact pixel
 * geometry. Each test builds its own widgets, so none depends on another having run.
 */
#include "pixels.h"
#include "widgets/qt_select_option.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Darkest pixel of the label's text, as a grey level.
int darkest(QLabel &label) {
    const QImage image = render_alone(label);
    // Stays 255, as for white, if the label has no fully opaque pixel.
    int level = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Glyph edges are antialiased and therefore partly transparent over the empty image,
            // so only solid pixels tell the real text colour.
            if (qAlpha(pixel) == 255)
                level = qMin(level, qGray(pixel));
        }
    }
    return level;
}

// Fixes the text colour, so that the grey levels measured do not depend on the desktop's theme.
QPalette black_text() {
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestQtOptionRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_click_flips_the_switch_once_data();
    void a_click_flips_the_switch_once();
    void a_disabled_row_ignores_clicks();
    void builds_the_row();
    void title_greys_its_italic_parts();
    void muted_words_stay_readable_data();
    void muted_words_stay_readable();
    void long_titles_wrap_beside_the_control();
    void select_row();
};

// The row starts unchecked, so flips is both the number of toggled signals and, when 1, the
// checked end state. A click handled by both the switch and the row would give 2 and leave it
// unchecked.
void TestQtOptionRows::a_click_flips_the_switch_once_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("flips");

    QTest::newRow("title text") << "title" << Qt::LeftButton << 1;
    QTest::newRow("row margin") << "margin" << Qt::LeftButton << 1;
    QTest::newRow("switch") << "switch" << Qt::LeftButton << 1;
    QTest::newRow("right on title") << "title" << Qt::RightButton << 0;
    QTest::newRow("right on margin") << "margin" << Qt::RightButton << 0;
    QTest::newRow("middle on title") << "title" << Qt::MiddleButton << 0;
}

void TestQtOptionRows::a_click_flips_the_switch_once() {
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, flips);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *row = new QtSwitchOption(QStringLiteral("Show Previous/Next <i>controls</i>"));
    // The layout hands the row to the window as its child, which then deletes it.
    layout->addWidget(row);
    window.resize(400, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(row->switch_, &QAbstractButton::toggled);

    QWidget *receiver = row;
    // Without another target the click lands in the row's own 15 px margin, where no child lies.
    QPoint point(5, row->height() / 2);
    if (target == QLatin1String("title")) {
        receiver = row->title;
        point = QPoint(10, row->title->height() / 2);
    } else if (target == QLatin1String("switch")) {
        receiver = row->switch_;
        point = QPoint(20, 14);
    }
    // mouseClick() delivers straight to the widget it is given, so this first makes sure that a
    // real click at that spot would reach the same widget.
    QCOMPARE(window.childAt(receiver->mapTo(&window, point)), receiver);

    QTest::mouseClick(receiver, button, {}, point);
    QCOMPARE(spy.count(), flips);
    QCOMPARE(row->is_checked(), flips == 1);
}

void TestQtOptionRows::a_disabled_row_ignores_clicks() {
    QtSwitchOption row(QStringLiteral("Title"), true);
    row.resize(300, 50);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // Disabling the row must reach the switch as well, since Qt passes the state on to child
    // widgets.
    row.setEnabled(false);
    QVERIFY(!row.switch_->isEnabled());
    QSignalSpy spy(row.switch_, &QAbstractButton::toggled);

    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 25));
    QTest::mouseClick(row.title, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(row.switch_, Qt::LeftButton, {}, QPoint(20, 14));
    QCOMPARE(spy.count(), 0);
    QVERIFY(row.is_checked());

    // Painted faded: the track beside the knob is at 40%.
    const QImage image = render_alone(*row.switch_);
    // 40% of 255 is 102. The row is checked, so the knob lies between x = 26 and 48 and column 8
    // shows the track alone.
    QCOMPARE(qAlpha(image.pixel(8, 14)), 102);
}

// A missing and an empty title both leave the label's text empty, with no style block or empty
// paragraph around it. The initial state goes to the switch without a slide, so its knob is at 26
// from the start.
void TestQtOptionRows::builds_the_row() {
    QtSwitchOption untitled;
    QCOMPARE(untitled.property("class").toString(), QStringLiteral("switch-option"));
    QCOMPARE(untitled.title->text(), QString());
    QVERIFY(!untitled.is_checked());
    QtSwitchOption empty(QString(), true);
    QCOMPARE(empty.title->text(), QString());
    QVERIFY(empty.is_checked());
    QCOMPARE(empty.switch_->circle_position(), 26.0);

    QtSwitchOption titled(QStringLiteral("Start <i>minimised</i>"));
    // The grey is matched only by its form, six lower-case hex digits; everything else is anchored
    // at both ends and must match exactly.
    static const QRegularExpression html(
        QStringLiteral("^<style>p \\{font-weight: 500;\\} i \\{color: #[0-9a-f]{6}; "
                       "font-style: normal;\\}</style><p>Start <i>minimised</i></p>$"));
    QVERIFY2(html.match(titled.title->text()).hasMatch(), qPrintable(titled.title->text()));
    QCOMPARE(titled.title->textFormat(), Qt::RichText);
}

// Measures one label three times: italic text without the style block, italic text with it, and
// normal text with it. Only the second may be grey, which shows that the colour comes from the
// style block and touches nothing but the italic parts.
void TestQtOptionRows::title_greys_its_italic_parts() {
    QtSwitchOption row;
    row.title->setPalette(black_text());
    // The row is not shown, so no layout has given the label a size to render at.
    row.title->resize(200, 40);

    row.title->setText(QStringLiteral("<i>MMMM</i>")); // set directly: no style block
    const int plain = darkest(*row.title);
    row.set_title(QStringLiteral("<i>MMMM</i>"));
    const int styled = darkest(*row.title);
    row.set_title(QStringLiteral("MMMM"));
    const int unstyled_part = darkest(*row.title);

    QVERIFY2(plain < 60, qPrintable(QString::number(plain)));
    // Grey, yet readable on the label's background.
    QVERIFY2(styled > 80, qPrintable(QString::number(styled)));
    QVERIFY2(contrast_ratio(QColor(styled, styled, styled),
                            row.title->palette().color(QPalette::Window)) >= 4.5,
             qPrintable(QString::number(styled)));
    QVERIFY2(unstyled_part < 60, qPrintable(QString::number(unstyled_part)));
}

// The looks' text on their window and card colours: the grey of the filler
// words stays at 4.5:1 or more, and is still quieter than the text.
void TestQtOptionRows::muted_words_stay_readable_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::newRow("dark window") << QColor("#ececf1") << QColor("#131317");
    QTest::newRow("dark card") << QColor("#ececf1") << QColor("#1b1b21");
    QTest::newRow("light window") << QColor("#1d1d22") << QColor("#f3f3f7");
    QTest::newRow("light card") << QColor("#1d1d22") << QColor("#ffffff");
}

void TestQtOptionRows::muted_words_stay_readable() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    const QColor muted = muted_text_color(text, background);
    QVERIFY2(contrast_ratio(muted, background) >= 4.5, qPrintable(muted.name()));
    QVERIFY(contrast_ratio(muted, background) <= contrast_ratio(text, background));
    // Text above 8:1 has room for a visible step down: at 16:1 the muted colour must fall below
    // 14:1. At 6:1 the same step would demand less than 4:1, which contradicts the minimum of
    // 4.5:1.
    if (contrast_ratio(text, background) > 8)
        QVERIFY2(contrast_ratio(muted, background) < contrast_ratio(text, background) - 2,
                 qPrintable(muted.name()));
}

void TestQtOptionRows::long_titles_wrap_beside_the_control() {
    QtSwitchOption row;
    row.set_title(QStringLiteral("A very long title that cannot possibly fit on a single line of "
                                 "this narrow settings row and must wrap"));
    row.resize(300, 40);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // heightForWidth() gives -1 if the layout has no height that depends on its width, and the
    // size hint is used instead.
    row.resize(300,
               row.heightForWidth(300) > 0 ? row.heightForWidth(300) : row.sizeHint().height());

    const int line = row.title->fontMetrics().height();
    // The new geometry may arrive only with later events, so this polls until the title is at
    // least two lines high.
    QTRY_VERIFY(row.title->height() >= 2 * line);
    // The title takes all the width that the margins, spacing and switch leave.
    QCOMPARE(row.title->width(), 300 - 15 - 15 - 15 - 52);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. The title fills
    // columns 15 to 217, and after 15 px of spacing the switch fills 233 to 284.
    QCOMPARE(row.switch_->geometry().right(), 300 - 15 - 1);
}

void TestQtOptionRows::select_row() {
    QtSelectOption row(QStringLiteral("Language"));
    QCOMPARE(row.property("class").toString(), QStringLiteral("select-option"));
    QCOMPARE(row.combobox->count(), 0);
    // Only the paragraph is looked for, as the style block stands before it.
    QVERIFY(row.title->text().contains(QStringLiteral("<p>Language</p>")));
    QtSelectOption untitled;
    QCOMPARE(untitled.title->text(), QString());

    // Adding items to an empty combo box selects the first, so index 0 at the end means that
    // English is still chosen.
    row.combobox->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
    row.resize(400, 50);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QVERIFY(row.combobox->geometry().left() > row.title->geometry().right());
    QCOMPARE(row.combobox->geometry().right(), 400 - 15 - 1);

    // A press on the row itself does not open or change anything.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 25));
    QCOMPARE(row.combobox->currentIndex(), 0);
}

QTEST_MAIN(TestQtOptionRows)
#include "tst_qt_option_rows.moc"
