#pragma once

#include <QPointer>
#include <QString>

#include <vector>

class QAbstractButton;

// Gives buttons the built-in icon of the current theme and swaps them all when
// the theme changes. Holds no ownership: a button destroyed early simply drops
// out of the list. GUI thread only.
class IconManager {
public:
    static constexpr char RESOURCE_ROOT[] = ":/icons/assets/icons/";

    // Remembers the icon name for the button and applies the icon at once.
    // ("register" itself is a reserved word in C++.)
    void register_button(QAbstractButton *button, const QString &name);
    void apply_icon(QAbstractButton *button);
    void set_dark_theme(bool dark);
    void refresh_icons();

    // "dark" or "light".
    QString theme() const { return _theme; }
    // Resource path of a themed icon, e.g. ":/icons/assets/icons/theme_dark/icon-plus.svg".
    static QString icon_path(const QString &theme, const QString &name);
    // Resource path of an icon that both themes share, e.g. ":/icons/assets/icons/icon-play.svg".
    static QString shared_icon_path(const QString &name);
    // The icons' file type: "svg", or "png" in builds whose Qt has no SVG
    // support (1x and @2x images rendered at build time).
    static QString icon_suffix() { return QStringLiteral(TAV_ICON_SUFFIX); }

private:
    struct Entry {
        QPointer<QAbstractButton> button;
        QString name;
    };

    const Entry *_find(const QAbstractButton *button) const;

    std::vector<Entry> _buttons;
    QString _theme = QStringLiteral("dark");
};

IconManager &icon_manager();
