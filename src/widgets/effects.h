#pragma once

#include <QColor>

class QPropertyAnimation;
class QWidget;

// Gives the widget a drop shadow, replacing whatever graphics effect it had.
void drop_shadow(QWidget *widget, qreal blur, const QColor &color, qreal x = 0, qreal y = 0);

// Fades the widget in (shown at once) or out (hidden when the fade ends) through an
// opacity effect. A new fade on the same widget stops the one still running, so a
// late-finishing fade-out can never hide a widget that was faded in after it.
// The animation deletes itself when it stops; the returned pointer is only good
// until then.
QPropertyAnimation *fade(QWidget *widget, bool fade_in = true, int duration = 300);
