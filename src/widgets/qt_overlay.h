#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// Placement of one free-floating widget over a QtOverlay's base widget.
struct OverlayItem {
    QPointer<QWidget> widget;
    Qt::Alignment alignment = Qt::AlignCenter;
    QPoint offset;
    bool stretch_x = false; // span the width less the left and right margins
    bool stretch_y = false; // span the height less the top and bottom margins
    QMargins margins;       // insets from the edges; centring ignores them
};

// Stacks hand-placed widgets over one base widget that fills the container through
// an ordinary layout. Overlays stack in the order they were added and are placed
// again whenever the container is resized.
class QtOverlay : public QWidget {
    Q_OBJECT

public:
    explicit QtOverlay(QWidget *parent = nullptr);

    // Replaces the base widget; the previous one is deleted later.
    void set_base_widget(QWidget *widget);
    QWidget *base_widget() const { return _base_widget; }

    // Adopts, raises, places and shows the widget. Hide it afterwards to start hidden.
    void add_overlay(QWidget *widget, Qt::Alignment alignment = Qt::AlignCenter,
                     QPoint offset = QPoint(), bool stretch_x = false, bool stretch_y = false,
                     QMargins margins = QMargins());

    // Changes an overlay's insets and places it again; others are ignored.
    void set_overlay_margins(QWidget *widget, QMargins margins);

    // Hides, detaches and later deletes an overlay; other widgets are ignored.
    void remove_overlay(QWidget *widget);

    const QList<OverlayItem> &overlays() const { return _overlays; }

    // Holds the base widget; callers may change its margins.
    QVBoxLayout *base_layout;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _place(const OverlayItem &item);

    QPointer<QWidget> _base_widget;
    QList<OverlayItem> _overlays;
};
