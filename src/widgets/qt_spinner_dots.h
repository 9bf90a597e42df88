#pragma once

#include "prefs/definitions.h"

#include <QColor>
#include <QEasingCurve>
#include <QWidget>

class QTimer;

// Busy indicator: a row of rounded bars whose heights run through a wave from left
// to right. Hidden while off; it only repaints (every 16 ms) while on.
class QtSpinnerDots : public QWidget {
    Q_OBJECT

public:
    explicit QtSpinnerDots(QWidget *parent = nullptr, int dot_count = 5,
                           const QColor &color = QColor(COLOR_PRIMARY), int size = 40,
                           int min_height = 8, int max_height = 24, int dot_width = 4,
                           int spacing = 4, double speed = 0.8);

    // On: shown and animating, continuing from the current phase. Off: hidden, stopped.
    void toggle(bool status);

    // One animation step; the timer calls it.
    void update_phase();

    bool is_running() const;

    int dot_count;
    QColor color;
    int size_int;
    int min_height;
    int max_height;
    int dot_width;
    int spacing;
    double speed;
    double phase = 0.0; // position in the cycle, in [0, 1)

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *_timer;
    QEasingCurve _easing{QEasingCurve::InOutSine};
};
