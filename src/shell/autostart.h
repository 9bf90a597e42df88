#pragma once

#include <memory>

// Starting the application when the user logs in: an entry that the desktop
// reads at login and that starts this very program with BACKGROUND_OPTION.
// The entry is the state: the user may remove it elsewhere (a desktop's own
// start-up settings), so nothing about it is kept in the preferences.
class Autostart {
public:
    static constexpr const char BACKGROUND_OPTION[] = "--background";

    virtual ~Autostart() = default;

    virtual bool is_enabled() const = 0;
    // Writes or removes the entry; false when that failed (and nothing changed).
    virtual bool set_enabled(bool on) = 0;
};

// This system's kind: the XDG autostart folder, or the Windows Run key.
std::unique_ptr<Autostart> system_autostart();
