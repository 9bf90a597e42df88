#pragma once

#include "capture/base_audio_capture.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <memory>

class FdStream;

// The analyser writes its frames into a named pipe that this capture reads.
class LinuxAudioCapture : public BaseAudioCapture {
    Q_OBJECT
public:
    static constexpr char RAW_TARGET[] = "/tmp/cava.fifo";

    explicit LinuxAudioCapture(QObject *parent = nullptr);
    explicit LinuxAudioCapture(const Options &options, QObject *parent = nullptr);
    ~LinuxAudioCapture() override;

    // The configuration text for a run that writes into `raw_target`.
    static QByteArray config_text(const QString &raw_target = QString::fromLatin1(RAW_TARGET));

    // The program started for each run, looked up on the search path.
    const QString cava_bin;
    const QString raw_target;

protected:
    ByteStream *_open_run() override;
    void _finish_run() override;

private:
    std::unique_ptr<QTemporaryFile> _config;
    std::unique_ptr<FdStream> _pipe;
};
