#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// Why a capture run ended, or never streamed, without being asked to stop:
// what the main window tells the user in place of a state that would
// otherwise wait for ever.
struct CaptureProblem {
    enum Kind {
        NOT_INSTALLED,   // the analyser could not be started at all
        NO_SOUND_SERVER, // it ended at once: no sound server to listen to
        NO_PLAYBACK_DEVICE, // it ended at once: no playback device to listen to (Windows)
        NO_FRAMES,       // it ran but sent nothing in time, and was ended
        ENDED,           // it ended by itself, for a reason of its own
        FAILED,          // a step of ours before the first frame failed
    };

    Kind kind = FAILED;
    // The analyser's file name, as the user knows it ("cava").
    QString program;
    // The package that installs it, where the platform has one.
    QString package;
    // ENDED: its exit status, or minus the signal that ended it (Unix); on
    // Windows a crash's exception code (0xC0000005 and the like) as the
    // negative int it is. None when it only stopped sending.
    std::optional<int> exit_status;
    // The last words it printed, in its own language.
    QString said;
    // FAILED: what failed, in the system's words.
    QString detail;
};

Q_DECLARE_METATYPE(CaptureProblem)
