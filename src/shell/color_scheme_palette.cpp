#include "shell/color_scheme.h"

#include "shell/appearance_portal.h"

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
    _palette = scheme_of(QGuiApplication::palette());
    _last = _palette;
    // The application object receives ApplicationPaletteChange whenever the
    // platform theme (or anyone) replaces the application palette.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    // The portal answers later, if at all; until then the palette decides.
    _portal = new AppearancePortal(this);
    connect(_portal, &AppearancePortal::colorSchemeChanged, this, [this] { _update(); });
}

void ColorSchemeWatcher::_update() {
    const ColorScheme stated = _portal ? _portal->color_scheme() : ColorScheme::Unknown;
    const ColorScheme scheme = stated != ColorScheme::Unknown ? stated : _palette;
    if (scheme == _last)
        return;
    _last = scheme;
    Q_EMIT colorSchemeChanged(scheme);
}

ColorScheme ColorSchemeWatcher::color_scheme() const {
    return _last;
}

bool ColorSchemeWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ApplicationPaletteChange &&
        watched == QCoreApplication::instance()) {
        _palette = scheme_of(QGuiApplication::palette());
        _update();
    }
    return QObject::eventFilter(watched, event);
}
