#pragma once

#include <QObject>

class AppearancePortal;

// The platform's light or dark preference, with the members of Qt::ColorScheme,
// which only Qt 6.5 and later have.
enum class ColorScheme { Unknown, Light, Dark };

// Follows the platform's colour scheme. The build compiles one of two sources:
// on Qt 6.5 and later the style hints report the scheme; before that the
// desktop's stated preference comes from the freedesktop settings portal, and
// where there is none (no portal, no answer yet, or "no preference") it is
// derived from the application palette, which platform themes switch when the
// desktop goes dark. Needs the Qt application to exist.
class ColorSchemeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ColorSchemeWatcher(QObject *parent = nullptr);

    ColorScheme color_scheme() const;

Q_SIGNALS:
    // Emitted only when the scheme actually changes.
    void colorSchemeChanged(ColorScheme scheme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ColorScheme _last = ColorScheme::Unknown;
    // Qt before 6.5: the palette's guess and the portal that overrides it.
    void _update();
    ColorScheme _palette = ColorScheme::Unknown;
    AppearancePortal *_portal = nullptr;
};
