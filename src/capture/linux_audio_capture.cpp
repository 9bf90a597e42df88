#include "capture/linux_audio_capture.h"

#include "capture/capture_error.h"
#include "capture/child_messages.h"
#include "capture/child_process.h"
#include "capture/named_pipe.h"
#include "prefs/definitions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>


namespace {

// The default is only worked out when needed: finding the runtime folder may
// create it, and Qt complains each time it has to fall back.
template <typename Default> QString or_default(const QString &value, Default fallback) {
    return value.isEmpty() ? fallback() : value;
}

// Beside the pipe, in this user's own folder: files an ended run could not
// remove (a SIGKILL) are not left in the shared /tmp.
std::unique_ptr<QTemporaryFile> temporary_file(const QString &dir, const QString &pattern) {
    auto file = std::make_unique<QTemporaryFile>(QDir(dir).filePath(pattern));
    if (!file->open())
        throw CaptureError(
            QStringLiteral("cannot create a temporary file: %1").arg(file->errorString()));
    return file;
}

} // namespace

QString LinuxAudioCapture::RAW_TARGET() {
    return QDir(get_runtime_dir()).filePath(QStringLiteral("cava.fifo"));
}

LinuxAudioCapture::LinuxAudioCapture(QObject *parent) : LinuxAudioCapture(Options{}, parent) {}

LinuxAudioCapture::LinuxAudioCapture(const Options &options, QObject *parent)
    : BaseAudioCapture(or_default(options.program, [] { return QStringLiteral("cava"); }), options,
                       parent),
      cava_bin(program()), raw_target(or_default(options.raw_target, &RAW_TARGET)) {}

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
        // Named, not left to cava: cava 0.10 picks PipeWire's own input when
        // built with it and crashes where PipeWire's client configuration is
        // missing, while PulseAudio's input works with PulseAudio and with
        // PipeWire's PulseAudio service alike (cava 0.7's default).
        indent + QStringLiteral("[input]"),
        indent + QStringLiteral("method = pulse"),
        indent,
    };
    return lines.join(QLatin1Char('\n')).toUtf8();
}

ByteStream *LinuxAudioCapture::_open_run() {
    Q_EMIT status_signal(AudioCaptureStatus::CONNECTING);

    // The pipe first: the analyser must never be told to write into anything
    // this step would refuse.
    _pipe = named_pipe::open_for_reading(raw_target);

    const QString folder = QFileInfo(raw_target).absolutePath();
    _config = temporary_file(folder, QStringLiteral("cava-XXXXXX.conf"));
    const QByteArray text = config_text(raw_target);
    if (_config->write(text) != text.size() || !_config->flush())
        throw CaptureError(
            QStringLiteral("cannot write the configuration file: %1").arg(_config->errorString()));
    _errors = std::make_unique<ChildMessages>(folder, QStringLiteral("cava-XXXXXX.err"));

    ChildSpec launch;
    launch.program = cava_bin;
    launch.arguments = {QStringLiteral("-p"), _config->fileName()};
    // Its complaints (some of them on standard output) are kept for the log.
    launch.messages_path = _errors->path();
    const std::shared_ptr<ChildProcess> child = _start_child(launch);
    _write_pid_file(child->pid());

    // The analyser opens its end once it runs; a stop, or the analyser dying
    // before that, must end the wait.
    const bool writing = named_pipe::wait_for_writer(
        *_pipe, [this, &child] { return !_stop_requested() && child->is_running(); });
    return writing ? _pipe.get() : nullptr;
}

void LinuxAudioCapture::_finish_run() {
    _pipe.reset();
    _config.reset(); // removes the file
    _errors.reset();
}

QString LinuxAudioCapture::_child_said() const {
    return _errors ? _errors->last_words() : QString();
}

std::optional<CaptureProblem::Kind> LinuxAudioCapture::_kind_said(const QString &said) const {
    // What cava prints when it cannot reach PulseAudio (or PipeWire's
    // stand-in for it) at its start, or loses it.
    static const QRegularExpression no_server(
        QStringLiteral("pulseaudio is running|pulseaudio.*(connection refused|connection "
                       "terminated|no such file or directory)"),
        QRegularExpression::CaseInsensitiveOption);
    if (no_server.match(said).hasMatch())
        return CaptureProblem::NO_SOUND_SERVER;
    return std::nullopt;
}
