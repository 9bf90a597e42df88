#include "widgets/effects.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

// Marks the animations that fade() owns, so the next fade can find and stop them.
constexpr char FADE_ANIMATION_NAME[] = "tav_fade_animation";

} // namespace

void drop_shadow(QWidget *widget, qreal blur, const QColor &color, qreal x, qreal y) {
    auto *effect = new QGraphicsDropShadowEffect(widget);
    effect->setBlurRadius(blur);
    effect->setColor(color);
    effect->setOffset(x, y);
    widget->setGraphicsEffect(effect);
}

QPropertyAnimation *fade(QWidget *widget, bool fade_in, int duration) {
    const auto running = widget->findChildren<QPropertyAnimation *>(
        QString::fromLatin1(FADE_ANIMATION_NAME), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation *earlier : running) {
        // Rename first: a stopped animation is only deleted later, and must not be
        // stopped twice by a fade that follows before the event loop runs.
        earlier->setObjectName(QString());
        earlier->stop();
    }

    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }

    auto *animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setObjectName(QString::fromLatin1(FADE_ANIMATION_NAME));
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    if (fade_in) {
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        widget->show();
    } else {
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        QObject::connect(animation, &QPropertyAnimation::finished, widget, &QWidget::hide);
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}
