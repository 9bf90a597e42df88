/*
 * Draws a wave of bars from a single phase value. While switched on, a timer calls update_phase,
 * which advances the phase and requests a repaint, and paintEvent works out each bar's height from
 * it. Visibility and timer change together in toggle.
 */
#include "widgets/qt_spinner_dots.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr int TICK_MS = 16;
constexpr double PHASE_STEP = 0.03;

} // namespace

QtSpinnerDots::QtSpinnerDots(QWidget *parent, int dot_count_, const QColor &color_, int size,
                             int min_height_, int max_height_, int dot_width_, int spacing_,
                             double speed_)
    : QWidget(parent), dot_count(dot_count_), color(color_), size_int(size),
      min_height(min_height_), max_height(max_height_), dot_width(dot_width_), spacing(spacing_),
      speed(speed_), _timer(new QTimer(this)) {
    setFixedSize(size_int, size_int);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(_timer, &QTimer::timeout, this, &QtSpinnerDots::update_phase);
    hide();
}

void QtSpinnerDots::toggle(bool status) {
    setVisible(status);
    if (status) {
        // Starting an active timer again would restart its interval and delay the next step.
        if (!_timer->isActive())
            _timer->start(TICK_MS);
    } else {
        _timer->stop();
    }
}

bool QtSpinnerDots::is_running() const {
    return _timer->isActive();
}

void QtSpinnerDots::update_phase() {
    // At speed 0.8 a step is 0.024, so a cycle takes about 42 ticks, roughly 0.67 s.
    phase = std::fmod(phase + PHASE_STEP * speed, 1.0);
    update();
}

void QtSpinnerDots::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.translate(size_int / 2.0, size_int / 2.0);

    // With the default sizes this is 5 * 4 + 4 * 4 = 36, which puts the first bar's centre at -18
    // + 2 = -16.
    const double total_width = dot_count * dot_width + spacing * (dot_count - 1);
    const double first_x = -total_width / 2.0 + dot_width / 2.0;
    const double radius = dot_width / 2.0;
    for (int i = 0; i < dot_count; ++i) {
        // Each bar lags the one before by 1 / dot_count of a cycle. fmod keeps the sign of its
        // first argument, so negatives are wrapped: phase 0.1 for bar 1 of 5 gives -0.1, then 0.9.
        double local = std::fmod(phase - static_cast<double>(i) / dot_count, 1.0);
        if (local < 0)
            local += 1.0;
        // Rises over the first half of the cycle and mirrors it in the second, so the height has
        // no jump at the wrap.
        const double progress = local < 0.5 ? _easing.valueForProgress(2 * local)
                                            : _easing.valueForProgress(2 * (1 - local));
        const double height = min_height + (max_height - min_height) * progress;
        const double cx = first_x + i * (dot_width + spacing);
        painter.drawRoundedRect(QRectF(cx - radius, -height / 2.0, dot_width, height), radius,
                                radius);
    }
}
