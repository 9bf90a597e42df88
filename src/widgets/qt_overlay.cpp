/*
 * Keeps one base widget in a layout and a list of overlays positioned by hand. Adding an overlay,
 * changing its margins and resizing the container all go through _place, which computes the
 * geometry from the stored item. Widgets are held through QPointer, so one deleted elsewhere reads
 * as null instead of dangling.
 */
#include "widgets/qt_overlay.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Half of a length, rounded towards minus infinity: an overlay larger than the
// container is centred one pixel further up/left rather than truncated towards 0.
int floor_half(int value) {
    // For -3 this gives -(4 / 2) = -2, where plain division would give -1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

} // namespace

QtOverlay::QtOverlay(QWidget *parent) : QWidget(parent), base_layout(new QVBoxLayout(this)) {
    base_layout->setContentsMargins(0, 0, 0, 0);
    base_layout->setSpacing(0);
}

void QtOverlay::set_base_widget(QWidget *widget) {
    // Without this check, setting the current base again would schedule it for deletion while it
    // is still in use.
    if (widget == _base_widget)
        return;
    if (_base_widget) {
        base_layout->removeWidget(_base_widget);
        _base_widget->hide(); // it would otherwise linger on screen until deleted
        _base_widget->deleteLater();
    }
    _base_widget = widget;
    if (widget) {
        base_layout->addWidget(widget);
        // Keep the base beneath the overlays even when it is replaced after them.
        widget->lower();
    }
}

void QtOverlay::add_overlay(QWidget *widget, Qt::Alignment alignment, QPoint offset, bool stretch_x,
                            bool stretch_y, QMargins margins) {
    // Changing the parent hides a widget, hence the show() at the end, after it has been placed.
    widget->setParent(this);
    widget->raise();
    _overlays.append(OverlayItem{widget, alignment, offset, stretch_x, stretch_y, margins});
    _place(_overlays.constLast());
    widget->show();
}

void QtOverlay::set_overlay_margins(QWidget *widget, QMargins margins) {
    for (OverlayItem &item : _overlays) {
        if (item.widget != widget)
            continue;
        item.margins = margins;
        _place(item);
        return;
    }
}

void QtOverlay::remove_overlay(QWidget *widget) {
    for (qsizetype i = 0; i < _overlays.size(); ++i) {
        if (_overlays.at(i).widget != widget)
            continue;
        _overlays.removeAt(i);
        // A null argument matches an entry whose widget is already gone; the entry is dropped and
        // there is nothing left to delete.
        if (widget) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        return;
    }
}

void QtOverlay::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // An overlay deleted by someone else simply leaves the list.
    _overlays.removeIf([](const OverlayItem &item) { return item.widget.isNull(); });
    for (const OverlayItem &item : std::as_const(_overlays))
        _place(item);
}

void QtOverlay::_place(const OverlayItem &item) {
    QWidget *widget = item.widget;
    if (!widget)
        return;

    const int pw = width();
    const int ph = height();
    const QMargins &m = item.margins;
    // An unstretched overlay keeps the size it has now, so give it its size before adding it.
    int ww = widget->width();
    int wh = widget->height();
    if (item.stretch_x)
        ww = pw - (m.left() + m.right());
    if (item.stretch_y)
        wh = ph - (m.top() + m.bottom());

    // Stretching takes precedence over alignment and starts at the left margin. For right
    // alignment, a 100 px widget in a 400 px container with a right margin of 10 lands at 290.
    // Without a horizontal flag x stays 0.
    int x = 0;
    if (item.stretch_x || item.alignment & Qt::AlignLeft)
        x = m.left();
    else if (item.alignment & Qt::AlignHCenter)
        x = floor_half(pw - ww);
    else if (item.alignment & Qt::AlignRight)
        x = pw - ww - m.right();

    int y = 0;
    if (item.stretch_y || item.alignment & Qt::AlignTop)
        y = m.top();
    else if (item.alignment & Qt::AlignVCenter)
        y = floor_half(ph - wh);
    else if (item.alignment & Qt::AlignBottom)
        y = ph - wh - m.bottom();

    // The offset comes last and shifts stretched overlays too, without changing their size.
    widget->setGeometry(x + item.offset.x(), y + item.offset.y(), ww, wh);
}
