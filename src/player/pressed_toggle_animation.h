#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

class QtOverlay;

// The short answer to a cover gesture: a dark rounded square with the
// command's symbol that flashes up over the middle of the cover and fades
// away, then removes itself. Several may overlap; each stacks on the last.
class PressedToggleAnimation : public QLabel {
    Q_OBJECT

public:
    // Adds itself to `overlay` and starts at once. `state` is "play",
    // "pause", "next" or "prev".
    PressedToggleAnimation(const QString &state, QtOverlay *overlay);

    void start(int duration = 1000);
    void remove_from_overlay();

private:
    QPointer<QtOverlay> _overlay;
};
