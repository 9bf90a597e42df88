#include "capture/base_audio_capture.h"

#include "capture/byte_stream.h"
#include "capture/capture_error.h"
#include "capture/child_process.h"
#include "capture/process_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <chrono>

namespace {

Q_LOGGING_CATEGORY(lcCapture, "tavelorium.capture")

// Pacing measures distances, so it must not jump with the wall clock: a clock
// set back would otherwise hold every frame until it caught up again.
qint64 steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

qint64 now() {
    using namespace std::chrono;
    const qint64 ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return (ns + 500'000) / 1'000'000;
}

const QString BaseAudioCapture::TEMP_PROCESS_PID_PATH =
    QDir(QDir::tempPath()).filePath(QStringLiteral("cava_process.pid"));

BaseAudioCapture::BaseAudioCapture(QString program, const Options &options, QObject *parent)
    : QObject(parent), _program(std::move(program)),
      _pid_file(options.pid_file.isEmpty() ? TEMP_PROCESS_PID_PATH : options.pid_file),
      _clock(options.clock ? options.clock : Clock(steady_ms)) {
    qRegisterMetaType<SpectrumFrame>();
    qRegisterMetaType<AudioCaptureStatus>();
    _maybe_kill_previous_process();
}

BaseAudioCapture::~BaseAudioCapture() {
    // The variants stop in their own destructors, while their part of the
    // object still exists; this only catches a variant that forgot.
    stop();
}

void BaseAudioCapture::_maybe_kill_previous_process() {
    QFile file(_pid_file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    bool ok = false;
    const qint64 pid = QString::fromLatin1(file.read(64)).trimmed().toLongLong(&ok);
    if (!ok)
        return;
    // Only a process that still carries our program's name: the id may have
    // been given to something else since.
    // Nor one that a running instance still uses: a second start of the app
    // builds its capture before it learns that it is the second, and must not
    // take the first one's spectrum away.
    if (process_lookup::process_name(pid) == QFileInfo(_program).fileName() &&
        !process_lookup::parent_runs_this_program(pid))
        process_lookup::request_termination(pid);
}

bool BaseAudioCapture::start() {
    std::lock_guard lock(_control_mutex);
    if (_alive.load())
        return false;
    if (_reader.joinable())
        _reader.join(); // a run that ended by itself

    // A run that failed after starting its child left it running; a new run
    // must not leave it behind unreferenced.
    if (std::shared_ptr<ChildProcess> old = _current_child())
        old->kill_and_wait();

    _alive = true;
    _reader = std::thread([this] { _reader_main(); });
    return true;
}

void BaseAudioCapture::stop() {
    std::lock_guard lock(_control_mutex);
    // The request goes up before the kill: a child that the reader starts
    // after the kill below sees it (see _start_child), so none can escape.
    const bool has_reader = _reader.joinable();
    if (has_reader)
        _stop_request = true;
    std::shared_ptr<ChildProcess> child = _current_child();
    if (child)
        child->kill();
    if (has_reader) {
        _reader.join();
        _stop_request = false;
    }
    if (child)
        child->kill_and_wait(); // reaps it
}

std::shared_ptr<ChildProcess> BaseAudioCapture::_current_child() {
    std::lock_guard lock(_child_mutex);
    return _child;
}

std::shared_ptr<ChildProcess> BaseAudioCapture::_start_child(const ChildSpec &launch) {
    auto child = std::make_shared<ChildProcess>(launch);
    std::lock_guard lock(_child_mutex);
    _child = child;
    if (_stop_request.load())
        child->kill();
    return child;
}

void BaseAudioCapture::_write_pid_file(qint64 pid) const {
    QFile file(_pid_file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QByteArray::number(pid)) < 0 || !file.flush())
        throw CaptureError(
            QStringLiteral("cannot write %1: %2").arg(_pid_file, file.errorString()));
}

void BaseAudioCapture::_reader_main() {
    try {
        _run();
    } catch (const std::exception &e) {
        qCWarning(lcCapture, "Spectrum capture stopped: %s", e.what());
    }
    _alive = false;
}

void BaseAudioCapture::_run() {
    ByteStream *source = nullptr;
    try {
        source = _open_run();
    } catch (const CaptureError &e) {
        // The child, if it started, runs on until the next stop or start.
        qCWarning(lcCapture, "Spectrum capture failed: %s", e.what());
        _finish_run();
        return;
    }
    if (source)
        _frame_loop(*source);
    if (std::shared_ptr<ChildProcess> child = _current_child())
        child->kill_and_wait();
    _finish_run();
    Q_EMIT status_signal(AudioCaptureStatus::DISABLED);
}

void BaseAudioCapture::_frame_loop(ByteStream &source) {
    qint64 reference = _clock();
    Q_EMIT status_signal(AudioCaptureStatus::ENABLED);
    int silent_run = 0;
    SpectrumFrame::Raw raw;
    while (!_stop_request.load()) {
        // Every frame is read in full, also the ones dropped below, so the
        // source never backs up.
        if (source.read_full(reinterpret_cast<char *>(raw.data()), BANDS, _stop_request) < BANDS)
            break;
        const qint64 t = _clock();
        if (t - reference < SEND_DELAY)
            continue;
        reference = t;
        if (SpectrumFrame::is_silent(raw)) {
            if (silent_run >= SILENT_RUN_LIMIT)
                continue;
            ++silent_run;
            Q_EMIT data_signal(SpectrumFrame());
        } else {
            silent_run = 0;
            Q_EMIT data_signal(SpectrumFrame(SpectrumFrame::to_percentages(raw)));
        }
    }
}
