#include "capture/win_audio_capture.h"

#include "capture/capture_error.h"
#include "capture/child_messages.h"
#include "capture/child_process.h"
#include "capture/leading_text.h"
#include "prefs/definitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString default_program() {
    return QDir(SRC_DIR()).filePath(QStringLiteral("cava/cava.exe"));
}

QString default_config_path() {
    return QDir(get_temp_dir()).filePath(QStringLiteral("cava_config.conf"));
}

} // namespace

WinAudioCapture::WinAudioCapture(QObject *parent) : WinAudioCapture(Options{}, parent) {}

WinAudioCapture::WinAudioCapture(const Options &options, QObject *parent)
    : BaseAudioCapture(options.program.isEmpty() ? default_program() : options.program, options,
                       parent),
      config_path(options.config_path.isEmpty() ? default_config_path() : options.config_path) {}

WinAudioCapture::~WinAudioCapture() {
    // Called here because virtual calls from the base destructor would no longer reach this
    // class's overrides.
    stop();
}

QByteArray WinAudioCapture::config_text() {
    const QStringList lines = {
        QString(),
        QStringLiteral("[general]"),
        QStringLiteral("bars = %1").arg(BARS_NUMBER),
        QStringLiteral("[output]"),
        QStringLiteral("method = raw"),
        QStringLiteral("raw_target = ") + QLatin1String(RAW_TARGET),
        QStringLiteral("bit_format = ") + QLatin1String(OUTPUT_BIT_FORMAT),
        QStringLiteral("[smoothing]"),
        QStringLiteral("noise_reduction = 58"),
        QString(8, QLatin1Char(' ')),
    };
    return lines.join(QLatin1Char('\n')).toUtf8();
}

ByteStream *WinAudioCapture::_open_run() {
    // cava for Windows does not come with the app: say where it belongs.
    const QFileInfo analyser(program());
    if (!analyser.exists())
        throw CaptureError(QStringLiteral("cava is missing: put %1 in %2")
                               .arg(analyser.fileName(),
                                    QDir::toNativeSeparators(analyser.absolutePath())));
    // Written as text on Windows: the same bytes on every platform.
    const QByteArray text = config_text().replace("\n", "\r\n");
    QFile config(config_path);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        config.write(text) != text.size() || !config.flush())
        throw CaptureError(
            QStringLiteral("cannot write %1: %2").arg(config_path, config.errorString()));
    config.close();
    _errors = std::make_unique<ChildMessages>(QFileInfo(config_path).absolutePath(),
                                              QStringLiteral("cava-XXXXXX.err"));

    Q_EMIT status_signal(AudioCaptureStatus::CONNECTING);

    ChildSpec launch;
    launch.program = program();
    // In Windows' own spelling: cava hands the path to Windows' profile
    // functions, which take it apart themselves.
    launch.arguments = {QStringLiteral("-p"), QDir::toNativeSeparators(config_path)};
    launch.pipe_stdout = true;
    // Its reasons for ending early (the project's cava.exe prints one line).
    launch.messages_path = _errors->path();
    launch.hidden_window = true;
    const std::shared_ptr<ChildProcess> child = _start_child(launch);
    _write_pid_file(child->pid());
    _frames = std::make_unique<LeadingTextStripper>(*child->output());
    return _frames.get();
}

void WinAudioCapture::_finish_run() {
    _frames.reset();
    _errors.reset(); // removes the file
}

QString WinAudioCapture::_child_said() const {
    return _errors ? _errors->last_words() : QString();
}

std::optional<CaptureProblem::Kind> WinAudioCapture::_kind_said(const QString &said) const {
    // The project's cava.exe, when Windows has no playback device (or none
    // enabled) to take the sound from.
    if (said.contains(QLatin1String("no playback device found")))
        return CaptureProblem::NO_PLAYBACK_DEVICE;
    return std::nullopt;
}
