#pragma once

#include <QMetaType>

// Where a capture run stands; the main window shows it.
enum class AudioCaptureStatus : int {
    DISABLED = 0,
    ENABLED = 1,
    CONNECTING = 2,
};

Q_DECLARE_METATYPE(AudioCaptureStatus)
