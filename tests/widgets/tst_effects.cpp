/*
 * Checks drop_shadow() and fade() through the graphics effect and the animation they leave on a
 * real widget. A widget holds one graphics effect at a time, so the tests follow which effect is
 * installed, replaced or kept. Fades are followed in two ways: by setting the animation's time by
 * hand for exact values, or by letting the event loop run it to its end. Each slot builds its own
 * widgets, so no state passes between tests.
 */
#include "widgets/effects.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>

namespace {

// Returns -1 when the widget has no effect or one of another type. That is outside 0 to 1, so a
// missing opacity effect fails a comparison instead of passing for a faded widget.
qreal opacity_of(QWidget &widget) {
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget.graphicsEffect());
    return effect ? effect->opacity() : -1;
}

} // namespace

class TestEffects : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drop_shadow_draws_beneath_the_widget();
    void drop_shadow_replaces_the_effect();
    void fade_in_shows_at_once_and_eases_in_out();
    void fade_out_hides_at_the_end();
    void fade_reuses_its_opacity_effect();
    void a_new_fade_stops_the_running_one();
};

void TestEffects::drop_shadow_draws_beneath_the_widget() {
    QWidget parent;
    parent.setStyleSheet(QStringLiteral("QWidget#parent { background: white; }"));
    parent.setObjectName(QStringLiteral("parent"));
    parent.resize(100, 100);
    auto *child = new QWidget(&parent);
    child->setStyleSheet(QStringLiteral("background: red;"));
    child->setAttribute(Qt::WA_StyledBackground);
    child->setGeometry(30, 30, 40, 40);
    // With a blur of 0 the shadow keeps hard edges and exact colours. The child covers 30 to 69 on
    // both axes, so its shadow covers x 35 to 74 and y 36 to 75: (72, 72) lies in it, while (72,
    // 33) is still above it.
    drop_shadow(child, 0, QColor(0, 0, 0, 255), 5, 6);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    const QImage screen = parent.grab().toImage();
    QCOMPARE(screen.pixelColor(50, 50), QColor(Qt::red));
    QCOMPARE(screen.pixelColor(72, 72), QColor(Qt::black)); // shadow, offset right and down
    QCOMPARE(screen.pixelColor(28, 28), QColor(Qt::white)); // nothing up and left
    QCOMPARE(screen.pixelColor(72, 33), QColor(Qt::white)); // above the offset shadow

    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(child->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->offset(), QPointF(5, 6));
}

void TestEffects::drop_shadow_replaces_the_effect() {
    QWidget widget;
    QPointer<QGraphicsEffect> before = new QGraphicsOpacityEffect(&widget);
    widget.setGraphicsEffect(before);
    drop_shadow(&widget, 32, QColor(0, 0, 0, 140), 0, 4);
    QVERIFY(!before); // the widget deletes the effect it replaces
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(widget.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->blurRadius(), 32.0);
    QCOMPARE(shadow->color(), QColor(0, 0, 0, 140));
    QCOMPARE(shadow->offset(), QPointF(0, 4));
}

void TestEffects::fade_in_shows_at_once_and_eases_in_out() {
    QWidget widget;
    QVERIFY(widget.isHidden());
    QPropertyAnimation *animation = fade(&widget);
    QVERIFY(widget.isVisible());
    QCOMPARE(animation->duration(), 300);

    // InOutQuad: 2t^2 in the first half, symmetric in the second.
    animation->setCurrentTime(75);
    // 75 of 300 ms is t = 0.25, and 2 * 0.25^2 = 0.125; at 225 ms the mirrored value is 1 - 0.125
    // = 0.875.
    QVERIFY(qAbs(opacity_of(widget) - 0.125) < 1e-3);
    animation->setCurrentTime(150);
    QVERIFY(qAbs(opacity_of(widget) - 0.5) < 1e-3);
    animation->setCurrentTime(225);
    QVERIFY(qAbs(opacity_of(widget) - 0.875) < 1e-3);

    // Taken before the end is reached: the raw pointer must not be used once the event loop has
    // run the deletion.
    QPointer<QPropertyAnimation> guard = animation;
    animation->setCurrentTime(300);
    QCOMPARE(opacity_of(widget), 1.0);
    QVERIFY(widget.isVisible());
    QTRY_VERIFY(!guard); // deletes itself once stopped
}

void TestEffects::fade_out_hides_at_the_end() {
    QWidget widget;
    widget.show();
    QPointer<QPropertyAnimation> animation = fade(&widget, false, 40);
    QVERIFY(widget.isVisible());
    QCOMPARE(opacity_of(widget), 1.0);
    QTRY_VERIFY(widget.isHidden());
    QCOMPARE(opacity_of(widget), 0.0);
    QTRY_VERIFY(!animation);
}

void TestEffects::fade_reuses_its_opacity_effect() {
    QWidget widget;
    // Starts from a shadow so that the first fade has to install an opacity effect, and the second
    // has to find and keep it.
    drop_shadow(&widget, 8, Qt::black);
    fade(&widget, true, 10);
    QGraphicsEffect *first = widget.graphicsEffect();
    QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(first));
    QTRY_COMPARE(opacity_of(widget), 1.0);
    fade(&widget, false, 10);
    QCOMPARE(widget.graphicsEffect(), first);
    QTRY_VERIFY(widget.isHidden());
}

void TestEffects::a_new_fade_stops_the_running_one() {
    QWidget widget;
    widget.show();
    QPointer<QPropertyAnimation> out = fade(&widget, false, 60);
    QPointer<QPropertyAnimation> in = fade(&widget, true, 120);
    // The old animation may be gone already or only stopped and waiting for deletion, so both
    // pass.
    QVERIFY(!out || out->state() == QAbstractAnimation::Stopped);

    // Wait past both durations: the stopped fade-out never hides the widget.
    QTRY_VERIFY(!in);
    QTest::qWait(50);
    QVERIFY(widget.isVisible());
    QCOMPARE(opacity_of(widget), 1.0);
    QVERIFY(!out);
}

QTEST_MAIN(TestEffects)
#include "tst_effects.moc"
