#include "capture/linux_audio_capture.h"

#include "capture/capture_error.h"
#include "capture/child_process.h"
#include "capture/named_pipe.h"

#include <QDir>

namespace {

QString or_default(const QString &value, const char *fallback) {
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

LinuxAudioCapture::LinuxAudioCapture(QObject *parent) : LinuxAudioCapture(Options{}, parent) {}

LinuxAudioCapture::LinuxAudioCapture(const Options &options, QObject *parent)
    : BaseAudioCapture(or_default(options.program, "cava"), options, parent), cava_bin(program()),
      raw_target(or_default(options.raw_target, RAW_TARGET)) {}

LinuxAudioCapture::~LinuxAudioCapture() {
    stop();
}

QByteArray LinuxAudioCapture::config_text(const QString &target) {
    const QString indent(8, QLatin1Char(' '));
    const QStringList lines = {
        QString(),
        indent + QStringLiteral("[general]"),
        indent + QStringLiteral("bars = %1").arg(BANDS),
        indent + QStringLiteral("[output]"),
        indent + QStringLiteral("method = raw"),
        indent + QStringLiteral("raw_target = ") + target,
        indent + QStringLiteral("bit_format = ") + QLatin1String(OUTPUT_BIT_FORMAT),
        indent,
    };
    return lines.join(QLatin1Char('\n')).toUtf8();
}

ByteStream *LinuxAudioCapture::_open_run() {
    Q_EMIT status_signal(AudioCaptureStatus::CONNECTING);

    _config = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("cava-XXXXXX.conf")));
    const QByteArray text = config_text(raw_target);
    if (!_config->open() || _config->write(text) != text.size() || !_config->flush())
        throw CaptureError(
            QStringLiteral("cannot write the configuration file: %1").arg(_config->errorString()));

    ChildSpec launch;
    launch.program = cava_bin;
    launch.arguments = {QStringLiteral("-p"), _config->fileName()};
    const std::shared_ptr<ChildProcess> child = _start_child(launch);
    _write_pid_file(child->pid());

    _pipe = named_pipe::open_for_reading(raw_target);
    // The analyser opens its end once it runs; a stop, or the analyser dying
    // before that, must end the wait.
    const bool writing = named_pipe::wait_for_writer(
        *_pipe, [this, &child] { return !_stop_requested() && child->is_running(); });
    return writing ? _pipe.get() : nullptr;
}

void LinuxAudioCapture::_finish_run() {
    _pipe.reset();
    _config.reset(); // removes the file
}
