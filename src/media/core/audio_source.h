#pragma once

#include <QMetaType>
#include <QString>

// One desktop media player as the source list shows it; built afresh for
// every notification.
struct AudioSource {
    enum Action : int {
        REMOVED = 0,
        ADDED = 1,
        CHANGED = 2,
    };

    QString name;         // the player's identifier, also used on the disallow list
    QString display_name; // what the user sees
    bool active = false;
    bool disallowed = false;

    bool operator==(const AudioSource &other) const = default;
};

Q_DECLARE_METATYPE(AudioSource)
Q_DECLARE_METATYPE(AudioSource::Action)
