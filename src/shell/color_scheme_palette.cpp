#include "shell/color_scheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

// Dark themes put light text on a dark window; light themes the reverse.
ColorScheme scheme_of(const QPalette &palette) {
    const int window = palette.color(QPalette::Active, QPalette::Window).lightness();
    const int text = palette.color(QPalette::Active, QPalette::WindowText).lightness();
    return window < text ? ColorScheme::Dark : ColorScheme::Light;
}

} // namespace

ColorSchemeWatcher::ColorSchemeWatcher(QObject *parent) : QObject(parent) {
    _last = scheme_of(QGuiApplication::palette());
    // The application object receives ApplicationPaletteChange whenever the
    // platform theme (or anyone) replaces the application palette.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ColorScheme ColorSchemeWatcher::color_scheme() const {
    return _last;
}

bool ColorSchemeWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ApplicationPaletteChange &&
        watched == QCoreApplication::instance()) {
        const ColorScheme scheme = scheme_of(QGuiApplication::palette());
        if (scheme != _last) {
            _last = scheme;
            Q_EMIT colorSchemeChanged(scheme);
        }
    }
    return QObject::eventFilter(watched, event);
}
