/*
 * Shows an icon label centred on an overlay and animates its opacity once. The constructor adds
 * the label to the overlay before starting the animation, whose end takes it off again.
 */
#include "player/pressed_toggle_animation.h"

#include "shell/icon_manager.h"
#include "widgets/qt_overlay.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QPropertyAnimation>

PressedToggleAnimation::PressedToggleAnimation(const QString &state, QtOverlay *overlay)
    : _overlay(overlay) {
    QIcon icon;
    icon.addFile(IconManager::shared_icon_path(QStringLiteral("icon-") + state), QSize(), QIcon::Normal, QIcon::Off);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background-color:rgba(17,17,17,180); border-radius: 20px;"));
    setFixedSize(54, 54);
    // Clicks pass through to the widgets beneath while the symbol is showing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixmap(icon.pixmap(QSize(44, 44)));
    overlay->add_overlay(this, Qt::AlignCenter);
    start(1000);
}

void PressedToggleAnimation::start(int duration) {
    auto *effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", this);
    animation->setDuration(duration);
    animation->setKeyValueAt(0.0, 0.0);
    // The easing curve bends the whole run, not each segment: InOutQuad reaches 0.1 at about 0.22
    // of the time, so a 1000 ms run peaks near 224 ms.
    animation->setKeyValueAt(0.1, 1.0);
    animation->setKeyValueAt(1.0, 0.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QPropertyAnimation::finished, this,
            &PressedToggleAnimation::remove_from_overlay);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PressedToggleAnimation::remove_from_overlay() {
    // The QPointer turns null if the overlay is destroyed first.
    if (_overlay)
        _overlay->remove_overlay(this);
}
