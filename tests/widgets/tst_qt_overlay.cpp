/*
 * Tests a container that lays one base widget out through base_layout and places any number of
 * overlays above it by alignment, offset, stretch and margins. Overlays are placed when they are
 * added and again when the container is resized, so most tests add, resize and compare geometry;
 * the stacking test grabs the container and reads pixel colours. Added widgets become children of
 * the container. Removed overlays and replaced bases are deleted later, not at once, so the tests
 * flush pending deletions before they check what is gone.
 */
#include "widgets/qt_overlay.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Returns a widget without a parent; the caller hands it to an overlay container, which takes it
// as a child. The colour shows only because autoFillBackground is on. The default QSize is
// invalid, so leaving it out keeps the widget's own size.
QWidget *colored(QColor color, QSize size = QSize()) {
    auto *widget = new QWidget;
    widget->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    if (size.isValid())
        widget->resize(size);
    return widget;
}

void flush_deletions() {
    // No event loop gets control back inside a test slot, so deleteLater requests would stay
    // queued. Naming the DeferredDelete type carries them out now, and the null receiver covers
    // all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestQtOverlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void places_overlays_data();
    void places_overlays();
    void places_again_on_resize();
    void later_overlays_stack_above_earlier_ones_and_the_base();
    void replacing_the_base_deletes_the_old_one();
    void base_fills_the_container_less_its_margins();
    void remove_overlay_detaches_and_deletes();
    void remove_overlay_ignores_strangers();
    void hidden_overlays_stay_hidden_and_placed();
    void an_overlay_deleted_elsewhere_is_forgotten();
};

void TestQtOverlay::places_overlays_data() {
    QTest::addColumn<QSize>("container");
    QTest::addColumn<QSize>("widget");
    // Carried as an int and turned back into Qt::Alignment by the test.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("stretch_x");
    QTest::addColumn<bool>("stretch_y");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("geometry");

    const int center = Qt::AlignCenter;
    // x = (300 - 40) / 2 = 130 and y = (200 - 40) / 2 = 80.
    QTest::newRow("centred") << QSize(300, 200) << QSize(40, 40) << center << QPoint() << false
                             << false << QMargins() << QRect(130, 80, 40, 40);
    // The left and top margins of 50 would shift the widget if centring took place inside them;
    // the result must equal the row above.
    QTest::newRow("centring ignores margins")
        << QSize(300, 200) << QSize(40, 40) << center << QPoint() << false << false
        << QMargins(50, 50, 0, 0) << QRect(130, 80, 40, 40);
    // Stretching sets the width to 400 - 20 - 20 = 360, while the height stays the widget's own
    // 48.
    QTest::newRow("top toolbar with margins")
        << QSize(400, 500) << QSize(10, 48) << int(Qt::AlignTop) << QPoint() << true << false
        << QMargins(20, 20, 20, 0) << QRect(20, 20, 360, 48);
    // The widget's own width of 10 is replaced by the full 300, and y = 400 - 120 = 280.
    QTest::newRow("bottom band") << QSize(300, 400) << QSize(10, 120)
                                 << int(Qt::AlignBottom | Qt::AlignHCenter) << QPoint() << true
                                 << false << QMargins() << QRect(0, 280, 300, 120);
    // (40 - 41) / 2 is -0.5, which must round down to -1; C++ integer division would give 0.
    QTest::newRow("larger than the container floors to -1")
        << QSize(40, 40) << QSize(41, 41) << center << QPoint() << false << false << QMargins()
        << QRect(-1, -1, 41, 41);
    // -1.5 becomes -2 and -2.5 becomes -3, where integer division would give -1 and -2.
    QTest::newRow("much larger floors") << QSize(40, 40) << QSize(43, 45) << center << QPoint()
                                        << false << false << QMargins() << QRect(-2, -3, 43, 45);
    // Margins push inwards and the offset is added last: x = 300 - 30 - 10 - 5 = 255, y = 200 - 20
    // - 20 + 3 = 163.
    QTest::newRow("bottom right with margins and offset")
        << QSize(300, 200) << QSize(30, 20) << int(Qt::AlignRight | Qt::AlignBottom)
        << QPoint(-5, 3) << false << false << QMargins(1, 2, 10, 20) << QRect(255, 163, 30, 20);
    QTest::newRow("top left with margins")
        << QSize(300, 200) << QSize(30, 20) << int(Qt::AlignLeft | Qt::AlignTop) << QPoint()
        << false << false << QMargins(7, 9, 0, 0) << QRect(7, 9, 30, 20);
    // Without alignment flags the margins have no effect and only the offset counts.
    QTest::newRow("no alignment sits at the origin plus offset")
        << QSize(300, 200) << QSize(30, 20) << 0 << QPoint(4, 6) << false << false
        << QMargins(7, 9, 7, 9) << QRect(4, 6, 30, 20);
    // Along a stretched axis the margins decide both position and size, and the alignment no
    // longer matters: 300 - 1 - 3 = 296 and 200 - 2 - 4 = 194.
    QTest::newRow("stretched both ways")
        << QSize(300, 200) << QSize(30, 20) << center << QPoint() << true << true
        << QMargins(1, 2, 3, 4) << QRect(1, 2, 296, 194);
    // The axes are independent: x follows the alignment, 300 - 30 - 5 = 265, while the height is
    // stretched to 200 - 10 - 10 = 180.
    QTest::newRow("stretched vertically, right aligned")
        << QSize(300, 200) << QSize(30, 20) << int(Qt::AlignRight) << QPoint() << false << true
        << QMargins(0, 10, 5, 10) << QRect(265, 10, 30, 180);
}

void TestQtOverlay::places_overlays() {
    QFETCH(QSize, container);
    QFETCH(QSize, widget);
    QFETCH(int, alignment);
    QFETCH(QPoint, offset);
    QFETCH(bool, stretch_x);
    QFETCH(bool, stretch_y);
    QFETCH(QMargins, margins);
    QFETCH(QRect, geometry);

    QtOverlay overlay;
    overlay.resize(container);
    auto *item = colored(Qt::red, widget);
    overlay.add_overlay(item, Qt::Alignment(alignment), offset, stretch_x, stretch_y, margins);
    // Compared before the container is shown, so add_overlay itself must have placed the widget.
    QCOMPARE(item->geometry(), geometry);
    QCOMPARE(item->parentWidget(), &overlay);

    // Placing again after a resize to the same size changes nothing.
    overlay.show();
    // Setting the current size again would send no resize event, so the size goes one pixel up and
    // back. A placement that built on the previous geometry instead of the container's size would
    // drift here.
    overlay.resize(container + QSize(1, 1));
    overlay.resize(container);
    QCOMPARE(item->geometry(), geometry);
}

void TestQtOverlay::places_again_on_resize() {
    QtOverlay overlay;
    overlay.resize(300, 400);
    overlay.show();
    auto *band = colored(Qt::red, QSize(10, 120));
    auto *spinner = colored(Qt::blue, QSize(40, 40));
    overlay.add_overlay(band, Qt::AlignBottom | Qt::AlignHCenter, QPoint(), true);
    // With no further arguments an overlay is centred and keeps its size.
    overlay.add_overlay(spinner);
    QCOMPARE(band->geometry(), QRect(0, 280, 300, 120));
    QCOMPARE(spinner->geometry(), QRect(130, 180, 40, 40));

    overlay.resize(350, 450);
    // The band follows the bottom edge, 450 - 120 = 330, and takes the new width; the spinner is
    // centred again at (350 - 40) / 2 = 155 and (450 - 40) / 2 = 205.
    QCOMPARE(band->geometry(), QRect(0, 330, 350, 120));
    QCOMPARE(spinner->geometry(), QRect(155, 205, 40, 40));
}

void TestQtOverlay::later_overlays_stack_above_earlier_ones_and_the_base() {
    QtOverlay overlay;
    overlay.resize(100, 100);
    overlay.set_base_widget(colored(Qt::green));
    overlay.add_overlay(colored(Qt::red, QSize(60, 60)), Qt::AlignLeft | Qt::AlignTop);
    overlay.add_overlay(colored(Qt::blue, QSize(60, 60)), Qt::AlignRight | Qt::AlignBottom);
    overlay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));

    // Red covers 0 to 59 and blue 40 to 99 on both axes, so (50, 50) lies in both and (95, 5) in
    // neither.
    QImage screen = overlay.grab().toImage();
    QCOMPARE(screen.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(screen.pixelColor(50, 50), QColor(Qt::blue)); // both overlap here
    QCOMPARE(screen.pixelColor(95, 5), QColor(Qt::green));

    // Resizing places them again without restacking them.
    overlay.resize(110, 110);
    overlay.resize(100, 100);
    screen = overlay.grab().toImage();
    QCOMPARE(screen.pixelColor(50, 50), QColor(Qt::blue));

    // A base set after the overlays still lies beneath them.
    overlay.set_base_widget(colored(Qt::yellow));
    // Qt puts a new child above its siblings, so a base added last would cover the overlays unless
    // it were moved below them.
    flush_deletions();
    QTRY_COMPARE(overlay.grab().toImage().pixelColor(95, 5), QColor(Qt::yellow));
    QCOMPARE(overlay.grab().toImage().pixelColor(50, 50), QColor(Qt::blue));
}

void TestQtOverlay::replacing_the_base_deletes_the_old_one() {
    QtOverlay overlay;
    overlay.resize(200, 100);
    overlay.show();
    // A QPointer turns null when its widget is destroyed, which lets the test watch the deletion
    // without touching a dangling pointer.
    QPointer<QWidget> first = colored(Qt::green);
    overlay.set_base_widget(first);
    QCOMPARE(first->parentWidget(), &overlay);

    QPointer<QWidget> second = colored(Qt::yellow);
    overlay.set_base_widget(second);
    QVERIFY(first); // deferred
    flush_deletions();
    QVERIFY(!first);
    QCOMPARE(overlay.base_widget(), second.data());
    // The old base must also have left the layout, or two widgets would share the space.
    QCOMPARE(overlay.base_layout->count(), 1);
    QTRY_COMPARE(second->geometry(), QRect(0, 0, 200, 100));

    // Setting the same base again must not delete it.
    overlay.set_base_widget(second);
    // A delete posted by mistake would take effect only here; without the flush the next check
    // would pass either way.
    flush_deletions();
    QVERIFY(second);
}

void TestQtOverlay::base_fills_the_container_less_its_margins() {
    QtOverlay overlay;
    // Margins for the base are set on the layout itself, unlike those of overlays, which are
    // arguments of add_overlay. The base gets 400 - 40 = 360 by 540 - 40 = 500.
    overlay.base_layout->setContentsMargins(20, 20, 20, 20);
    auto *base = colored(Qt::green);
    overlay.set_base_widget(base);
    overlay.resize(400, 540);
    overlay.show();
    QTRY_COMPARE(base->geometry(), QRect(20, 20, 360, 500));
}

void TestQtOverlay::remove_overlay_detaches_and_deletes() {
    QtOverlay overlay;
    overlay.resize(100, 100);
    overlay.show();
    QPointer<QWidget> item = colored(Qt::red, QSize(10, 10));
    QPointer<QWidget> other = colored(Qt::blue, QSize(10, 10));
    overlay.add_overlay(item);
    overlay.add_overlay(other);

    overlay.remove_overlay(item);
    // Removal hides and detaches the widget at once, but it stays alive until pending deletions
    // run, so a caller may still hold the pointer for a moment.
    QVERIFY(item);
    QVERIFY(item->isHidden());
    QCOMPARE(item->parentWidget(), nullptr);
    QCOMPARE(overlay.overlays().size(), 1);
    flush_deletions();
    QVERIFY(!item);
    QVERIFY(other);
    QVERIFY(other->isVisible());

    overlay.resize(200, 200); // the removed one is no longer placed
    // The remaining overlay is placed for the new size: (200 - 10) / 2 = 95.
    QCOMPARE(other->geometry(), QRect(95, 95, 10, 10));
}

void TestQtOverlay::remove_overlay_ignores_strangers() {
    QtOverlay overlay;
    overlay.resize(100, 100);
    QWidget outsider;
    // A child of the container that was never added as an overlay: being a child alone must not be
    // enough for removal.
    auto *child = new QWidget(&overlay);
    overlay.add_overlay(colored(Qt::red, QSize(10, 10)));

    overlay.remove_overlay(&outsider);
    overlay.remove_overlay(child);
    overlay.remove_overlay(nullptr);
    // Brings any wrongly posted deletion to light before the checks below. The outsider lives on
    // the stack and must never be deleted that way.
    flush_deletions();
    QCOMPARE(overlay.overlays().size(), 1);
    QCOMPARE(child->parentWidget(), &overlay);
    QCOMPARE(outsider.parentWidget(), nullptr);

    // Removing the same overlay twice is harmless.
    QWidget *item = overlay.overlays().constFirst().widget;
    overlay.remove_overlay(item);
    // Comes before the flush, so the pointer is still valid and names a widget that has merely
    // left the list.
    overlay.remove_overlay(item);
    flush_deletions();
    QVERIFY(overlay.overlays().isEmpty());
}

void TestQtOverlay::hidden_overlays_stay_hidden_and_placed() {
    QtOverlay overlay;
    overlay.resize(100, 100);
    overlay.show();
    auto *spinner = colored(Qt::blue, QSize(40, 40));
    overlay.add_overlay(spinner);
    // A child added to a visible parent stays hidden until it is shown, so add_overlay has to show
    // it.
    QVERIFY(spinner->isVisible());
    spinner->hide();

    overlay.resize(200, 100);
    QVERIFY(spinner->isHidden());
    // Placement goes on while the widget is hidden, so it appears in the right spot when shown
    // again: (200 - 40) / 2 = 80.
    QCOMPARE(spinner->geometry(), QRect(80, 30, 40, 40));
}

void TestQtOverlay::an_overlay_deleted_elsewhere_is_forgotten() {
    QtOverlay overlay;
    overlay.resize(100, 100);
    overlay.show();
    auto *gone = colored(Qt::red, QSize(10, 10));
    auto *kept = colored(Qt::blue, QSize(10, 10));
    overlay.add_overlay(gone);
    overlay.add_overlay(kept);
    // Deleting a child directly is legal in Qt, but an entry still pointing to it would be used by
    // the next placement.
    delete gone;

    overlay.resize(200, 200);
    // Checked after a resize, so the entry may be dropped either on deletion or during placement.
    QCOMPARE(overlay.overlays().size(), 1);
    QCOMPARE(kept->geometry(), QRect(95, 95, 10, 10));
}

QTEST_MAIN(TestQtOverlay)
#include "tst_qt_overlay.moc"
