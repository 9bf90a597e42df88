#pragma once

#include "shell/color_scheme.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Prefs;

// Decides between the dark and the light look: the stored "theme" preference
// when it says "light" or "dark", the platform's colour scheme otherwise.
// GUI thread only.
class ThemeManager : public QObject {
    Q_OBJECT
public:
    explicit ThemeManager(Prefs &store, QObject *parent = nullptr);

    // "light" or "dark" as stored (exact spelling), anything else "system".
    static QString get_prefs_scheme(const Prefs &store);
    QString get_prefs_scheme() const { return get_prefs_scheme(_prefs); }

    // The preference's scheme, or the platform's for "system" (may be Unknown).
    ColorScheme get_last_color_scheme();
    // An Unknown platform scheme counts as light.
    bool is_dark();

    // Announces the current decision.
    void trigger();

    // Platform scheme changes matter only while the preference is "system".
    void on_theme_changed(ColorScheme scheme);

Q_SIGNALS:
    void changed(bool dark);

private:
    // The watcher needs the Qt application, which is created after this
    // manager; it is made on first need and dies with the application.
    ColorSchemeWatcher *_platform();

    Prefs &_prefs;
    QPointer<ColorSchemeWatcher> _watcher;
};

// The process-wide instance, on the process-wide preferences.
ThemeManager &theme_manager();
