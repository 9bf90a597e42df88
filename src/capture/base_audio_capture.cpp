#include "capture/base_audio_capture.h"

#include "capture/byte_stream.h"
#include "capture/capture_error.h"
#include "capture/capture_log.h"
#include "capture/child_process.h"
#include "capture/first_frame_watch.h"
#include "capture/process_lookup.h"
#include "prefs/definitions.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace {

// How long a run that ended by itself waits for the child's exit status.
constexpr int EXIT_GRACE_MS = 500;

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

QString BaseAudioCapture::TEMP_PROCESS_PID_PATH() {
    // Windows gives every user a temporary folder of their own; its runtime
    // location is the home folder itself.
#if defined(Q_OS_WIN)
    const QString dir = QDir::tempPath();
#else
    const QString dir = get_runtime_dir();
#endif
    return QDir(dir).filePath(QStringLiteral("cava_process.pid"));
}

BaseAudioCapture::BaseAudioCapture(QString program, const Options &options, QObject *parent)
    : QObject(parent), _program(std::move(program)),
      _pid_file(options.pid_file.isEmpty() ? TEMP_PROCESS_PID_PATH() : options.pid_file),
      _clock(options.clock ? options.clock : Clock(steady_ms)),
      _first_frame_timeout(options.first_frame_timeout.count() > 0 ? options.first_frame_timeout
                                                                    : FIRST_FRAME_TIMEOUT) {
    qRegisterMetaType<SpectrumFrame>();
    qRegisterMetaType<AudioCaptureStatus>();
    qRegisterMetaType<CaptureProblem>();
    // Connected first, so the record is up to date before anyone else hears.
    connect(
        this, &BaseAudioCapture::status_signal, this,
        [this](AudioCaptureStatus status) {
            std::lock_guard lock(_announced_mutex);
            _announced.status = status;
        },
        Qt::DirectConnection);
    connect(
        this, &BaseAudioCapture::problem_signal, this,
        [this](const CaptureProblem &problem) {
            std::lock_guard lock(_announced_mutex);
            _announced.problem = problem;
        },
        Qt::DirectConnection);
}

BaseAudioCapture::Announced BaseAudioCapture::announced() const {
    std::lock_guard lock(_announced_mutex);
    return _announced;
}

BaseAudioCapture::~BaseAudioCapture() {
    // The variants stop in their own destructors, while their part of the
    // object still exists; this only catches a variant that forgot.
    stop();
}

void BaseAudioCapture::_maybe_kill_previous_process() {
    // At the first start, not at construction: a second start of the app
    // builds its capture before it learns that it is the second, and must not
    // take the first one's spectrum away.
    const std::optional<qint64> pid = _pid_file.read();
    if (!pid)
        return;
    // Only a process that still carries our program's name: the id may have
    // been given to something else since. Nor one that a running copy of this
    // program still uses.
    if (process_lookup::process_name(*pid) == QFileInfo(_program).fileName() &&
        !process_lookup::parent_runs_this_program(*pid)) {
        qCInfo(lcCapture) << "ending the analyser left behind as process" << *pid;
        process_lookup::request_termination(*pid);
    }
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

    {
        std::lock_guard announced(_announced_mutex);
        _announced.problem.reset();
    }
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
    std::shared_ptr<ChildProcess> child;
    try {
        child = std::make_shared<ChildProcess>(launch);
    } catch (const CaptureError &e) {
        throw CaptureError(
            QStringLiteral("%1 is not installed or cannot be run (%2)")
                .arg(QFileInfo(launch.program).fileName(), QString::fromStdString(e.what())),
            CaptureProblem::NOT_INSTALLED);
    }
    std::lock_guard lock(_child_mutex);
    _child = child;
    if (_stop_request.load())
        child->kill();
    return child;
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
    if (!_leftover_step_done.exchange(true))
        _maybe_kill_previous_process();

    // An analyser that starts but sends nothing is ended, so the run ends
    // and says so instead of connecting for ever.
    FirstFrameWatch watch(_first_frame_timeout, [this] {
        if (std::shared_ptr<ChildProcess> child = _current_child())
            child->kill();
    });
    ByteStream *source = nullptr;
    try {
        source = _open_run();
    } catch (const CaptureError &e) {
        watch.settle();
        // A child started before the failing step would write into whatever
        // the step refused, or hold the sound device for nothing.
        if (std::shared_ptr<ChildProcess> child = _current_child())
            child->kill_and_wait();
        CaptureProblem problem = _problem(e.kind);
        problem.detail = QString::fromStdString(e.what());
        QString message = QStringLiteral("Spectrum capture failed: ") + problem.detail;
        if (!problem.said.isEmpty())
            message += QStringLiteral("; it said: ") + problem.said;
        qCWarning(lcCapture).noquote() << message;
        _finish_run();
        Q_EMIT problem_signal(problem);
        return;
    }
    if (!source) {
        watch.settle();
        if (!_stop_requested())
            _report_early_end(QStringLiteral("before opening its pipe"), watch.fired());
    } else {
        _frame_loop(*source, watch);
        watch.settle();
        if (!_stop_requested())
            _report_early_end(QStringLiteral("while streaming"), watch.fired());
    }
    if (std::shared_ptr<ChildProcess> child = _current_child())
        child->kill_and_wait();
    _finish_run();
    Q_EMIT status_signal(AudioCaptureStatus::DISABLED);
}

CaptureProblem BaseAudioCapture::_problem(CaptureProblem::Kind kind) const {
    CaptureProblem problem;
    problem.kind = kind;
    problem.program = QFileInfo(_program).fileName();
    problem.package = _package();
    problem.said = _child_said();
    return problem;
}

void BaseAudioCapture::_report_early_end(const QString &when, bool sent_nothing) {
    const std::shared_ptr<ChildProcess> child = _current_child();
    // A child whose output has just ended is usually on its way out; its
    // exit status says more than "it stopped", and its last words are all
    // written once it has gone.
    const std::optional<int> status = child ? child->wait_for_exit(EXIT_GRACE_MS) : std::nullopt;
    CaptureProblem problem = _problem(CaptureProblem::ENDED);
    problem.exit_status = status;
    if (const std::optional<CaptureProblem::Kind> kind = _kind_said(problem.said))
        problem.kind = *kind;
    QString how;
    if (sent_nothing) {
        // Its exit status is the kill's.
        problem.kind = CaptureProblem::NO_FRAMES;
        problem.exit_status.reset();
        how = QStringLiteral("sent nothing for %1 ms and was ended")
                  .arg(_first_frame_timeout.count());
    } else if (!status)
        how = QStringLiteral("stopped sending");
    else if (*status < 0)
        how = QStringLiteral("was ended by signal %1").arg(-*status);
    else
        how = QStringLiteral("exited with status %1").arg(*status);
    QString message =
        QStringLiteral("Spectrum capture ended: %1 %2 %3").arg(problem.program, how, when);
    message += problem.said.isEmpty() ? QStringLiteral(", giving no reason")
                                      : QStringLiteral("; it said: ") + problem.said;
    qCWarning(lcCapture).noquote() << message;
    Q_EMIT problem_signal(problem);
}

void BaseAudioCapture::_frame_loop(ByteStream &source, FirstFrameWatch &watch) {
    qint64 reference = _clock();
    Q_EMIT status_signal(AudioCaptureStatus::ENABLED);
    int silent_run = 0;
    bool first = true;
    SpectrumFrame::Raw raw;
    while (!_stop_request.load()) {
        // Every frame is read in full, also the ones dropped below, so the
        // source never backs up; the source may throw away itself the ones
        // it was told are unwanted.
        if (source.read_full(reinterpret_cast<char *>(raw.data()), BANDS, _stop_request) < BANDS)
            break;
        if (first) {
            watch.settle();
            first = false;
        }
        const qint64 t = _clock();
        const qint64 early = reference + SEND_DELAY - t;
        if (early > SEND_HOLD)
            continue;
        if (early > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(early));
            reference += SEND_DELAY;
        } else {
            reference = t;
        }
        // Frames closer to this one than the pacing allows, hold included,
        // would be read only to be dropped here.
        source.frames_unwanted_for(std::chrono::milliseconds(SEND_DELAY - SEND_HOLD));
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
