/*
 * Checks how QtImage turns a source pixmap into the pixmap it shows, and how it reports clicks. A
 * render takes the source, the view size, the radius and the mode string (force_mode when set,
 * else the one from the constructor); set_source(), updateScaled() and a resize of a shown widget
 * each lead to one. Results are read back with pixmap(), by size and by pixel colour. The mouse
 * tests cover the other half: a press followed by a release emits clicked with the button and the
 * distance, and both events still reach the parent.
 */
#include "widgets/qt_image.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace {

// Red follows x and green follows y across the whole image, so the colour of any
// shown pixel tells which point of the source it came from.
QPixmap gradient_source(QSize size) {
    // Each side must be at least 2 px, since the divisors are size - 1. The last column and row
    // get the full 255; in a 400 px wide image, x = 200 gives 255 * 200 / 399 = 127. Blue stays at
    // 80.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y,
                           qRgb(255 * x / (size.width() - 1), 255 * y / (size.height() - 1), 80));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap solid_source(QSize size, QColor color) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// Expected gradient value of a source coordinate (pixel-centre mapping of a scale).
int gradient_at(double shown, double offset, double scale, int source_length) {
    // The offset leads from the shown part to the whole scaled source, and the two halves convert
    // between pixel index and pixel centre. For the first row of the table, x = 150 gives 150.5 /
    // 0.75 - 0.5 = 200.17, and 255 * 200.17 / 399 is cut to 127. The bound catches centres that
    // map outside the source, such as shown 0 at scale 4, which gives -0.375.
    const double source = (shown + offset + 0.5) / scale - 0.5;
    return qBound(0.0, 255.0 * source / (source_length - 1), 255.0);
}

// Copy of what a click reported. diff starts at -1, which no distance can equal, so an unset value
// is noticed.
struct Click {
    Qt::MouseButton button = Qt::NoButton;
    int diff = -1;
};

// Records the mouse events that reach it after its children let them pass.
class Parent : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override {
        ++presses;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        ++releases;
        event->accept();
    }
};

} // namespace

class TestQtImage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void renders_the_source_for_the_view_data();
    void renders_the_source_for_the_view();
    void rounds_only_the_image_corners();
    void square_corners_without_radius();
    void force_mode_wins_until_cleared();
    void nothing_happens_before_an_image();
    void null_image_empties_the_view();
    void unknown_mode_keeps_the_unscaled_source();
    void shrinking_and_growing_keeps_full_quality();
    void can_shrink_in_a_layout_below_its_image();
    void reports_travel_between_press_and_release_data();
    void reports_travel_between_press_and_release();
    void release_without_press_reports_nothing();
    void parents_see_presses_and_releases();
};

// Qt Test calls this first and then runs the test of the same name once per row. Cover takes the
// larger of the two ratios view / source and crops the overhang evenly; contain takes the smaller
// and crops nothing, so the pixmap may be smaller than the view.
void TestQtImage::renders_the_source_for_the_view_data() {
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QPoint>("crop");  // top-left of the shown part within the scaled source
    QTest::addColumn<double>("scale"); // scaled size / source size

    // Ratios 0.75 and 0.5: cover scales to 300x300 and cuts (300 - 200) / 2 = 50 from the top.
    QTest::newRow("cover square in landscape") << QSize(400, 400) << QSize(300, 200) << "cover"
                                               << QSize(300, 200) << QPoint(0, 50) << 0.75;
    QTest::newRow("cover wide in landscape") << QSize(600, 200) << QSize(300, 200) << "cover"
                                             << QSize(300, 200) << QPoint(150, 0) << 1.0;
    // Ratios 3 and 4: the source becomes 400x200, and (400 - 300) / 2 = 50 is cut from the left.
    QTest::newRow("cover enlarges a small source")
        << QSize(100, 50) << QSize(300, 200) << "cover" << QSize(300, 200) << QPoint(50, 0) << 4.0;
    QTest::newRow("contain square in landscape") << QSize(400, 400) << QSize(300, 200) << "contain"
                                                 << QSize(200, 200) << QPoint(0, 0) << 0.5;
    QTest::newRow("contain wide in square") << QSize(400, 200) << QSize(200, 200) << "contain"
                                            << QSize(200, 100) << QPoint(0, 0) << 0.5;
}

void TestQtImage::renders_the_source_for_the_view() {
    QFETCH(QSize, source);
    QFETCH(QSize, view);
    QFETCH(QString, mode);
    QFETCH(QSize, shown);
    QFETCH(QPoint, crop);
    QFETCH(double, scale);

    QtImage image(mode);
    image.resize(view);
    // The widget is never shown, and a hidden widget gets no resize event until then, so this call
    // has to render for the size set above.
    image.set_source(gradient_source(source));

    const QImage rendered = image.pixmap().toImage();
    QCOMPARE(rendered.size(), shown);
    // Sample away from the edges, where smooth scaling blends in fewer neighbours.
    for (const QPoint p : {QPoint(2, 2), QPoint(shown.width() / 2, shown.height() / 2),
                           QPoint(shown.width() - 3, shown.height() - 3)}) {
        const QColor pixel = rendered.pixelColor(p);
        const int red = gradient_at(p.x(), crop.x(), scale, source.width());
        const int green = gradient_at(p.y(), crop.y(), scale, source.height());
        // The tolerance of 3 leaves room for the smoothing of the scaler and for values cut to
        // whole numbers.
        QVERIFY2(qAbs(pixel.red() - red) <= 3 && qAbs(pixel.green() - green) <= 3,
                 qPrintable(QStringLiteral("at %1,%2: got %3,%4 want %5,%6")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(pixel.red())
                                .arg(pixel.green())
                                .arg(red)
                                .arg(green)));
    }
}

void TestQtImage::rounds_only_the_image_corners() {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.resize(300, 200);
    // Contain shrinks 400x400 to 200x200; centred in 300 px it covers x 50 to 249. That puts x =
    // 40 beside it and (51, 1) at (1, 1) of the image, inside the cut corner.
    auto *image = new QtImage(QStringLiteral("contain"), &window);
    image->radius = 12;
    image->setAlignment(Qt::AlignCenter);
    image->resize(300, 200);
    image->set_source(solid_source(QSize(400, 400), Qt::blue));

    const QImage rendered = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(rendered.size(), QSize(200, 200));
    // With radius 12 the corner arc is centred on (12, 12). Pixel (2, 2) lies about 13.4 px from
    // that centre, so it is fully transparent and not just a blended edge.
    for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199),
                                QPoint(2, 2), QPoint(197, 197)})
        QCOMPARE(qAlpha(rendered.pixel(corner)), 0);
    for (const QPoint inside : {QPoint(100, 0), QPoint(0, 100), QPoint(199, 100), QPoint(100, 199),
                                QPoint(12, 12), QPoint(100, 100)})
        QCOMPARE(rendered.pixelColor(inside), QColor(Qt::blue));

    // On screen the rounded image sits centred; the widget's own corners show no image.
    const QImage screen = window.grab().toImage();
    QCOMPARE(screen.pixelColor(150, 100), QColor(Qt::blue));
    QCOMPARE(screen.pixelColor(40, 100), QColor(Qt::white)); // beside the contained image
    QCOMPARE(screen.pixelColor(51, 1), QColor(Qt::white));   // its rounded corner
    QCOMPARE(screen.pixelColor(150, 1), QColor(Qt::blue));   // its straight top edge
}

void TestQtImage::square_corners_without_radius() {
    QtImage image(QStringLiteral("cover"));
    image.resize(100, 100);
    image.set_source(solid_source(QSize(100, 100), Qt::blue));
    const QImage rendered = image.pixmap().toImage();
    QCOMPARE(rendered.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(rendered.pixelColor(99, 99), QColor(Qt::blue));
}

void TestQtImage::force_mode_wins_until_cleared() {
    QtImage image(QStringLiteral("cover"));
    // Contain gives 200x200 and cover 300x200 here, so the size alone tells which mode was used.
    image.force_mode = QStringLiteral("contain");
    image.resize(300, 200);
    image.set_source(solid_source(QSize(400, 400), Qt::blue));
    QCOMPARE(image.pixmap().size(), QSize(200, 200));

    image.force_mode.reset();
    QCOMPARE(image.pixmap().size(), QSize(200, 200)); // shows on the next render only
    image.updateScaled();
    QCOMPARE(image.pixmap().size(), QSize(300, 200));
}

void TestQtImage::nothing_happens_before_an_image() {
    QtImage image;
    image.resize(300, 200);
    image.show();
    image.resize(120, 80);
    image.updateScaled();
    QVERIFY(image.pixmap().isNull());
}

void TestQtImage::null_image_empties_the_view() {
    QtImage image;
    image.resize(300, 200);
    image.show();
    image.set_source(solid_source(QSize(400, 400), Qt::blue));
    QVERIFY(!image.pixmap().isNull());

    image.set_source(QPixmap());
    QVERIFY(image.pixmap().isNull());
    // A resize or an explicit render must not bring the earlier image back.
    image.resize(200, 200);
    image.updateScaled();
    QVERIFY(image.pixmap().isNull());
}

void TestQtImage::unknown_mode_keeps_the_unscaled_source() {
    QtImage image(QStringLiteral("stretch"));
    image.resize(300, 200);
    // An unknown mode skips scaling, so the pixmap stays at 400x400 although the view is 300x200.
    image.set_source(solid_source(QSize(400, 400), Qt::blue));
    QCOMPARE(image.pixmap().size(), QSize(400, 400));
}

void TestQtImage::shrinking_and_growing_keeps_full_quality() {
    const QPixmap source = gradient_source(QSize(400, 400));
    QtImage image(QStringLiteral("cover"));
    image.resize(300, 200);
    image.show();
    image.set_source(source);
    const QImage before = image.pixmap().toImage();

    // Each render must start from the full source. Scaling up from the 60x60 pixmap would lose
    // detail, and the exact comparison below would fail.
    image.resize(60, 60);
    QCOMPARE(image.pixmap().size(), QSize(60, 60));
    image.resize(300, 200);
    QCOMPARE(image.pixmap().toImage(), before);
}

void TestQtImage::can_shrink_in_a_layout_below_its_image() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *image = new QtImage;
    layout->addWidget(image);
    window.resize(400, 400);
    window.show();
    image->set_source(solid_source(QSize(400, 400), Qt::blue));

    window.resize(120, 90);
    // The 400x400 pixmap must not hold the layout at its size; the 50x50 minimum is the limit.
    // Cover scales to 120x120 here and crops to 120x90.
    QCOMPARE(image->size(), QSize(120, 90));
    QCOMPARE(image->pixmap().size(), QSize(120, 90));
    QCOMPARE(image->minimumSize(), QSize(50, 50));
}

void TestQtImage::reports_travel_between_press_and_release_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<int>("diff");

    QTest::newRow("left, still") << Qt::LeftButton << QPoint(0, 0) << 0;
    QTest::newRow("left, right and down") << Qt::LeftButton << QPoint(3, 2) << 5;
    QTest::newRow("left, left and up") << Qt::LeftButton << QPoint(-3, -2) << 5;
    // diff is the sum of both absolute distances, |dx| + |dy|: 40 + 25 = 65 here, and 3 + 2 = 5 in
    // either direction above.
    QTest::newRow("left, a drag") << Qt::LeftButton << QPoint(40, -25) << 65;
    QTest::newRow("right") << Qt::RightButton << QPoint(1, 0) << 1;
    QTest::newRow("side") << Qt::BackButton << QPoint(0, 0) << 0;
}

void TestQtImage::reports_travel_between_press_and_release() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, move);
    QFETCH(int, diff);

    QtImage image;
    image.resize(200, 200);
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));

    std::optional<Click> click;
    connect(&image, &QtImage::clicked, this, [&](const QtImageMouseEvent &event) {
        click = Click{event.button(), event.diff};
    });

    const QPoint press(100, 100);
    QTest::mousePress(&image, button, {}, press);
    QVERIFY(!click);
    QTest::mouseRelease(&image, button, {}, press + move);
    QVERIFY(click);
    QCOMPARE(click->button, button);
    QCOMPARE(click->diff, diff);
}

void TestQtImage::release_without_press_reports_nothing() {
    QtImage image;
    image.resize(200, 200);
    QSignalSpy spy(&image, &QtImage::clicked);
    QVERIFY(spy.isValid());

    // Built by hand so that its accepted flag can be read afterwards; an event left unaccepted can
    // go on to a parent.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10),
                        image.mapToGlobal(QPointF(10, 10)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&image, &release);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!release.isAccepted());
}

void TestQtImage::parents_see_presses_and_releases() {
    Parent parent;
    parent.resize(300, 300);
    auto *image = new QtImage(QStringLiteral("cover"), &parent);
    image->setGeometry(50, 50, 200, 200);
    image->set_source(solid_source(QSize(100, 100), Qt::blue));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    int clicks = 0;
    connect(image, &QtImage::clicked, this, [&](const QtImageMouseEvent &) { ++clicks; });

    // The image has to note the press for its own click and still leave the event unaccepted,
    // otherwise it would stop before the parent.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(parent.presses, 1);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(25, 20));
    QCOMPARE(parent.releases, 1);
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(TestQtImage)
#include "tst_qt_image.moc"
