#pragma once

#include <QObject>

#include <memory>

class QTimer;

// Whether windows can be see-through: the desktop composites them. On X11
// that is true exactly while a compositing manager owns the screen's
// "_NET_WM_CM_S<n>" selection, which can start or stop at any time (a window
// manager's compositing switch); Wayland and Windows always composite.
// GUI thread only.
class Translucency : public QObject {
    Q_OBJECT
public:
    explicit Translucency(QObject *parent = nullptr);
    ~Translucency() override;

    bool available() const { return _available; }

Q_SIGNALS:
    void changed(bool available);

private:
    bool _probe() const;
    void _recheck();

    bool _available = true;
    QTimer *_timer = nullptr;
};

// The one watch the windows share.
Translucency &translucency();
