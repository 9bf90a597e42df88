#pragma once

#include "capture/base_audio_capture.h"

#include <QByteArray>

#include <memory>

class ChildMessages;
class LeadingTextStripper;

// The analyser writes its frames to its standard output, which this capture
// reads; its configuration file lives in the configuration folder.
class WinAudioCapture : public BaseAudioCapture {
    Q_OBJECT
public:
    static constexpr int BARS_NUMBER = BANDS;
    static constexpr char RAW_TARGET[] = "/dev/stdout";

    explicit WinAudioCapture(QObject *parent = nullptr);
    explicit WinAudioCapture(const Options &options, QObject *parent = nullptr);
    ~WinAudioCapture() override;

    // The configuration text with line feeds; the file gets CR LF line ends.
    static QByteArray config_text();

    // "cava_config.conf" in the configuration folder, rewritten on every run.
    const QString config_path;

protected:
    ByteStream *_open_run() override;
    void _finish_run() override;
    QString _child_said() const override;
    std::optional<CaptureProblem::Kind> _kind_said(const QString &said) const override;

private:
    // The child's standard output without the text some cavas print first.
    std::unique_ptr<LeadingTextStripper> _frames;
    // What the child printed on standard error, read when it ends early.
    std::unique_ptr<ChildMessages> _errors;
};
