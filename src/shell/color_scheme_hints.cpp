/*
 * Reports the platform's light or dark setting from Qt's style hints. The constructor reads it
 * once, and Qt's change signal then keeps the cached value current for color_scheme().
 */
#include "shell/color_scheme.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

ColorScheme from_qt(Qt::ColorScheme scheme) {
    switch (scheme) {
    case Qt::ColorScheme::Dark:
        return ColorScheme::Dark;
    case Qt::ColorScheme::Light:
        return ColorScheme::Light;
    default:
        return ColorScheme::Unknown;
    }
}

} // namespace

ColorSchemeWatcher::ColorSchemeWatcher(QObject *parent) : QObject(parent) {
    QStyleHints *hints = QGuiApplication::styleHints();
    _last = from_qt(hints->colorScheme());
    connect(hints, &QStyleHints::colorSchemeChanged, this, [this](Qt::ColorScheme scheme) {
        const ColorScheme mapped = from_qt(scheme);
        if (mapped == _last)
            return;
        // Stored before the signal goes out, so a receiver that calls color_scheme() already reads
        // the new value.
        _last = mapped;
        Q_EMIT colorSchemeChanged(mapped);
    });
}

ColorScheme ColorSchemeWatcher::color_scheme() const {
    return _last;
}

bool ColorSchemeWatcher::eventFilter(QObject *watched, QEvent *event) {
    return QObject::eventFilter(watched, event);
}
