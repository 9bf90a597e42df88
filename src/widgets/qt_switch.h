#pragma once

#include <QCheckBox>
#include <QColor>

class QPropertyAnimation;

// On/off control painted as a pill-shaped track with a round knob that slides to the
// matching end whenever the checked state changes. Keeps all of QCheckBox's
// behaviour (signals, keyboard); never shows a text.
class QtSwitch : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(double circle_position READ circle_position WRITE set_circle_position)

public:
    // No parent: the row holding the switch adopts it through its layout.
    explicit QtSwitch(bool checked = false);

    double circle_position() const { return _circle_position; }
    void set_circle_position(double position);

    int circle_start() const { return _circle_start; }
    int circle_end() const { return _circle_end; }
    QPropertyAnimation *animation() const { return _animation; }

public Q_SLOTS:
    // Slides the knob from wherever it is towards the end matching value (non-zero:
    // checked), restarting any slide still under way.
    void start_transition(int value);

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _bg_color;
    QColor _circle_color;
    QColor _active_color;
    int _circle_start;
    int _circle_end;
    double _circle_position;
    QPropertyAnimation *_animation;
};
