/*
 * Loads themed icons from the Qt resources and puts them on registered buttons. Registration
 * stores a guarded pointer with the icon name and applies the icon at once; a theme change
 * rewrites _theme and walks the same list again.
 */
#include "shell/icon_manager.h"

#include <QAbstractButton>
#include <QIcon>

#include <QFile>

#include <algorithm>

namespace {

// A missing resource gives an empty (null) icon rather than an icon that
// promises an image it cannot draw.
QIcon load_icon(const QString &path) {
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace

void IconManager::register_button(QAbstractButton *button, const QString &name) {
    if (!button)
        return;
    // Must come before apply_icon(), which looks the button up in this list and does nothing when
    // it finds no entry.
    _buttons.push_back({button, name});
    apply_icon(button);
}

void IconManager::apply_icon(QAbstractButton *button) {
    const Entry *entry = _find(button);
    if (!entry)
        return;
    button->setIcon(load_icon(icon_path(_theme, entry->name)));
}

void IconManager::set_dark_theme(bool dark) {
    _theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    refresh_icons();
}

void IconManager::refresh_icons() {
    // Entries of destroyed buttons go first, since the loop below uses each pointer unchecked. A
    // button registered twice is set twice, in order, so its newest name stays.
    std::erase_if(_buttons, [](const Entry &entry) { return entry.button.isNull(); });
    for (const Entry &entry : _buttons)
        entry.button->setIcon(load_icon(icon_path(_theme, entry.name)));
}

QString IconManager::icon_path(const QString &theme, const QString &name) {
    return QLatin1String(RESOURCE_ROOT) + QStringLiteral("theme_") + theme + QLatin1Char('/') +
           name + QLatin1Char('.') + icon_suffix();
}

QString IconManager::shared_icon_path(const QString &name) {
    return QLatin1String(RESOURCE_ROOT) + name + QLatin1Char('.') + icon_suffix();
}

const IconManager::Entry *IconManager::_find(const QAbstractButton *button) const {
    // The latest registration wins when a button is registered twice.
    const auto it = std::find_if(_buttons.rbegin(), _buttons.rend(),
                                 [button](const Entry &entry) { return entry.button == button; });
    // Points into the vector, so it is valid only until an entry is added or erased.
    return it == _buttons.rend() ? nullptr : &*it;
}

IconManager &icon_manager() {
    static IconManager instance;
    return instance;
}
