/*
 * Turns the stored preference and the platform's scheme into one dark-or-light answer and
 * announces it through changed(). The preference is read afresh for each decision, so a new value
 * counts at once, but receivers hear of it only when trigger() is called.
 */
#include "shell/theme_manager.h"

#include "prefs/prefs.h"

#include <QGuiApplication>

namespace {

const QString LIGHT = QStringLiteral("light");
const QString DARK = QStringLiteral("dark");
const QString SYSTEM = QStringLiteral("system");

} // namespace

ThemeManager::ThemeManager(Prefs &store, QObject *parent) : QObject(parent), _prefs(store) {
    // Starts watching now if the application object already exists; otherwise a later query under
    // "system" creates the watcher.
    _platform();
}

QString ThemeManager::get_prefs_scheme(const Prefs &store) {
    const QString stored = store.get(PrefsKey::THEME).value_or(QString());
    if (stored == LIGHT || stored == DARK)
        return stored;
    return SYSTEM;
}

ColorScheme ThemeManager::get_last_color_scheme() {
    const QString scheme = get_prefs_scheme();
    if (scheme == DARK)
        return ColorScheme::Dark;
    if (scheme == LIGHT)
        return ColorScheme::Light;
    ColorSchemeWatcher *platform = _platform();
    return platform ? platform->color_scheme() : ColorScheme::Unknown;
}

bool ThemeManager::is_dark() {
    return get_last_color_scheme() == ColorScheme::Dark;
}

void ThemeManager::trigger() {
    Q_EMIT changed(is_dark());
}

void ThemeManager::on_theme_changed(ColorScheme scheme) {
    if (get_prefs_scheme() != SYSTEM)
        return;
    Q_EMIT changed(scheme == ColorScheme::Dark);
}

// Returns null while there is no application object, and the next call tries again. The
// application owns the watcher, and the QPointer turns null when it is deleted.
ColorSchemeWatcher *ThemeManager::_platform() {
    if (!_watcher && QGuiApplication::instance()) {
        _watcher = new ColorSchemeWatcher(QGuiApplication::instance());
        connect(_watcher, &ColorSchemeWatcher::colorSchemeChanged, this,
                &ThemeManager::on_theme_changed);
    }
    return _watcher;
}

ThemeManager &theme_manager() {
    static ThemeManager instance(prefs());
    return instance;
}
