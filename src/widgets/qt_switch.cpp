#include "widgets/qt_switch.h"

#include "prefs/definitions.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace {

constexpr int WIDTH = 52;
constexpr int HEIGHT = 28;
constexpr int KNOB_SIZE = 22;
constexpr int KNOB_INSET = 3;       // knob gap at the top and at the unchecked end
constexpr int KNOB_END_OFFSET = 26; // knob's left edge, counted from the right edge, when checked
constexpr int ANIMATION_MS = 280;
constexpr qreal DISABLED_OPACITY = 0.4;

} // namespace

QtSwitch::QtSwitch(bool checked) {
    // Checked before toggled is connected: a switch born checked shows its knob
    // at the end at once instead of sliding there.
    setChecked(checked);
    setFixedSize(WIDTH, HEIGHT);
    setCursor(Qt::PointingHandCursor);

    _bg_color = QColor(QStringLiteral("#41454a"));
    _circle_color = QColor(Qt::white);
    _active_color = QColor(COLOR_PRIMARY);

    _circle_start = KNOB_INSET;
    _circle_end = width() - KNOB_END_OFFSET;
    _circle_position = checked ? _circle_end : _circle_start;

    _animation = new QPropertyAnimation(this, "circle_position", this);
    _animation->setEasingCurve(QEasingCurve::OutQuad);
    _animation->setDuration(ANIMATION_MS);

    // toggled, not stateChanged: the same for a two-state box, and not
    // deprecated in later Qt.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { start_transition(on); });
}

void QtSwitch::set_circle_position(double position) {
    _circle_position = position;
    update();
}

void QtSwitch::start_transition(int value) {
    _animation->stop();
    _animation->setEndValue(static_cast<double>(value ? _circle_end : _circle_start));
    _animation->start();
}

bool QtSwitch::hitButton(const QPoint &pos) const {
    return contentsRect().contains(pos);
}

void QtSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(isEnabled() ? 1.0 : DISABLED_OPACITY);

    QColor track = _bg_color;
    QColor knob = _circle_color;
    if (hasFocus()) {
        track = _circle_color;
        knob = _bg_color;
    } else if (isChecked()) {
        track = _active_color;
    }

    const QRectF whole(0, 0, width(), height());
    const qreal corner = height() / 2.0;
    painter.setBrush(track);
    painter.drawRoundedRect(whole, corner, corner);

    painter.setBrush(knob);
    painter.drawEllipse(QRectF(_circle_position, KNOB_INSET, KNOB_SIZE, KNOB_SIZE));
}
