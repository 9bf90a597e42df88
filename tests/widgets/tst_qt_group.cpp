/*
 * Checks the layout of a QtGroup, a title line above a body, and the style-sheet classes of
 * QtDivider and QtSwitchOption. Body widgets go into group.layout, while buttons go through
 * add_title_button(), which places them in heading_layout beside the title. Geometry is read after
 * the window is exposed, since the layouts have been applied by then. Positions in the heading are
 * compared with the layout's own rectangles, so they do not depend on the font or on button
 * widths.
 */
#include "pixels.h"
#include "widgets/qt_divider.h"
#include "widgets/qt_group.h"
#include "widgets/qt_switch_option.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestQtGroup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void title_line_is_32_px_even_when_empty();
    void title_font();
    void title_buttons_line_up_at_the_right();
    void a_taller_button_makes_the_line_taller();
    void body_follows_the_title_line();
    void divider_and_rows_are_styled_by_class();
};

void TestQtGroup::title_line_is_32_px_even_when_empty() {
    QtGroup group;
    auto *body = new QWidget;
    body->setFixedHeight(50);
    group.layout->addWidget(body);
    group.resize(400, 200);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));

    QCOMPARE(group.title->text(), QString());
    QCOMPARE(group.title->height(), 32);
    QVERIFY(body->y() >= 32);
    QCOMPARE(group.layout->spacing(), 0);
    QCOMPARE(group.layout->contentsMargins(), QMargins());
}

void TestQtGroup::title_font() {
    QtGroup group(nullptr, QStringLiteral("Sources"));
    QCOMPARE(group.title->text(), QStringLiteral("Sources"));
    QCOMPARE(group.title->font().pixelSize(), 16);
    QCOMPARE(group.title->font().weight(), QFont::DemiBold);
    QCOMPARE(group.title->alignment(), Qt::AlignLeft | Qt::AlignTop);

    // However large the font, the line keeps its height.
    QFont huge = group.title->font();
    // A 60 px font needs more than 32 px of height, so the check below fails if the title's height
    // follows its font.
    huge.setPixelSize(60);
    group.title->setFont(huge);
    group.resize(300, 100);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QCOMPARE(group.title->height(), 32);
}

void TestQtGroup::title_buttons_line_up_at_the_right() {
    QtGroup group(nullptr, QStringLiteral("Audio Controller with a rather long title text"));
    auto *first = new QPushButton(QStringLiteral("One"));
    auto *second = new QPushButton(QStringLiteral("Two"));
    group.add_title_button(first);
    group.add_title_button(second);
    // The buttons were made without a parent; adding them hands them to the group, which then
    // deletes them with itself.
    QCOMPARE(first->parentWidget(), &group);
    group.resize(700, 100);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));

    QCOMPARE(group.title->x(), group.heading_layout->contentsRect().left());
    QVERIFY(first->geometry().right() < second->geometry().left());
    QCOMPARE(second->geometry().right(), group.heading_layout->geometry().right());
    QVERIFY(group.title->geometry().right() < first->geometry().left());

    // After widening by 500 px the last button must follow the right edge while the title stays at
    // the left.
    group.resize(1200, 100);
    QTRY_COMPARE(second->geometry().right(), group.heading_layout->geometry().right());
    QCOMPARE(group.title->x(), group.heading_layout->contentsRect().left());
}

void TestQtGroup::a_taller_button_makes_the_line_taller() {
    QtGroup group(nullptr, QStringLiteral("Sources"));
    auto *button = new QPushButton(QStringLiteral("Switching Mode"));
    // 34 is 2 px over the title's 32, so the row has to grow for the button while the title keeps
    // its own height.
    button->setFixedHeight(34);
    group.add_title_button(button);
    auto *body = new QWidget;
    body->setFixedHeight(40);
    group.layout->addWidget(body);
    group.resize(400, 200);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));

    QCOMPARE(group.title->height(), 32);
    QVERIFY(group.heading_layout->geometry().height() >= 34);
    // bottom() is y + height - 1, so adding 1 gives the first pixel row below the button.
    QVERIFY(body->y() >= button->geometry().bottom() + 1);
}

void TestQtGroup::body_follows_the_title_line() {
    QtGroup group(nullptr, QStringLiteral("Capturing Audio"));
    auto *body = new QFrame;
    body->setProperty("class", QStringLiteral("group"));
    body->setMinimumHeight(60);
    group.layout->addWidget(body);
    group.resize(400, 200);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QCOMPARE(body->x(), 0);
    QCOMPARE(body->width(), 400);
    QCOMPARE(body->y(), group.heading_layout->geometry().bottom() + 1);
}

void TestQtGroup::divider_and_rows_are_styled_by_class() {
    QWidget window;
    // The class selectors match only if the widgets set the class property themselves. They are
    // more specific than the plain QWidget rule, so red and blue win over white.
    window.setStyleSheet(QStringLiteral(
        "QWidget { background: white; }"
        "QFrame[class=\"divider\"] { border: none; background: red; min-height: 2px; "
        "max-height: 2px; }"
        "QFrame[class=\"switch-option\"] { background: blue; min-height: 40px; }"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *row = new QtSwitchOption(QStringLiteral("Row"));
    auto *divider = new QtDivider;
    layout->addWidget(row);
    layout->addWidget(divider);
    // The stretch takes the height left over from 120 px, so the rows are not pulled taller.
    layout->addStretch();
    window.resize(200, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(divider->frameShape(), QFrame::HLine);
    QCOMPARE(divider->height(), 2);
    const QImage screen = window.grab().toImage();
    QCOMPARE(screen.pixelColor(100, divider->y()), QColor(Qt::red));
    // Any child widget of the row would match the white QWidget rule, so the sample is taken at
    // the row's left edge, where its own background shows.
    QCOMPARE(screen.pixelColor(3, row->height() / 2), QColor(Qt::blue));
}

QTEST_MAIN(TestQtGroup)
#include "tst_qt_group.moc"
