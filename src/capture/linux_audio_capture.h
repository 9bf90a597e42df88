#pragma once

#include "capture/base_audio_capture.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <memory>

class ChildMessages;
class FdStream;

// The analyser writes its frames into a named pipe that this capture reads.
class LinuxAudioCapture : public BaseAudioCapture {
    Q_OBJECT
public:
    // "cava.fifo" in this user's runtime folder: a pipe in the shared /tmp
    // would belong to whichever account made it first.
    static QString RAW_TARGET();

    explicit LinuxAudioCapture(QObject *parent = nullptr);
    explicit LinuxAudioCapture(const Options &options, QObject *parent = nullptr);
    ~LinuxAudioCapture() override;

    // The configuration text for a run that writes into `raw_target`.
    static QByteArray config_text(const QString &raw_target = RAW_TARGET());

    // The program started for each run, looked up on the search path.
    const QString cava_bin;
    const QString raw_target;

protected:
    ByteStream *_open_run() override;
    void _finish_run() override;
    QString _child_said() const override;
    std::optional<CaptureProblem::Kind> _kind_said(const QString &said) const override;
    QString _package() const override { return QStringLiteral("cava"); }

private:
    std::unique_ptr<FdStream> _pipe;
    std::unique_ptr<QTemporaryFile> _config;
    // What the child printed, read when it ends early.
    std::unique_ptr<ChildMessages> _errors;
};
