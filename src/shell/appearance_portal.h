#pragma once

#include "shell/color_scheme.h"

#include <QObject>

#include <memory>

// The desktop's light or dark preference as the freedesktop settings portal
// publishes it ("org.freedesktop.appearance" / "color-scheme"). Asks once and
// then follows the portal's change signal. Nothing here waits for the bus: the
// answers arrive through the GLib main context that Qt's event loop runs, so
// a slow or silent portal only means the answer comes late or never. Where
// the platform has no such portal the scheme stays Unknown. GUI thread only.
class AppearancePortal : public QObject {
    Q_OBJECT
public:
    explicit AppearancePortal(QObject *parent = nullptr);
    ~AppearancePortal() override;

    // Unknown until the portal has answered, and whenever the desktop states
    // no preference or no portal answers.
    ColorScheme color_scheme() const { return _scheme; }
    // True once the first question has been answered or has failed.
    bool settled() const { return _settled; }

    // The portal's wire value: 1 prefers dark, 2 prefers light, anything
    // else (0 is "no preference") is Unknown.
    static ColorScheme from_portal_value(quint32 value) {
        switch (value) {
        case 1:
            return ColorScheme::Dark;
        case 2:
            return ColorScheme::Light;
        default:
            return ColorScheme::Unknown;
        }
    }

Q_SIGNALS:
    // Emitted only when the scheme actually changes.
    void colorSchemeChanged(ColorScheme scheme);
    // The first question has an outcome (answer or failure).
    void settledChanged();

private:
    void _apply(ColorScheme scheme);
    void _settle();

    struct Bus;
    friend struct Bus;
    std::unique_ptr<Bus> _bus;
    ColorScheme _scheme = ColorScheme::Unknown;
    bool _settled = false;
};
