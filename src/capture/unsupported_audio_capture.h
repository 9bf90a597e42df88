#pragma once

#include "capture/base_audio_capture.h"

#include <QSysInfo>

#include <stdexcept>

// Neither variant fits this system: creating the capture ends the start-up.
class UnsupportedAudioCapture : public BaseAudioCapture {
public:
    explicit UnsupportedAudioCapture(QObject *parent = nullptr) : BaseAudioCapture({}, {}, parent) {
        throw std::runtime_error("Unsupported platform: " + QSysInfo::kernelType().toStdString());
    }

protected:
    ByteStream *_open_run() override { return nullptr; }
};
