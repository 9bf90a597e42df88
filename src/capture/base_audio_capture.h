#pragma once

#include "capture/capture_problem.h"
#include "capture/capture_status.h"
#include "capture/pid_file.h"
#include "capture/spectrum_frame.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class ByteStream;
class ChildProcess;
class FirstFrameWatch;
struct ChildSpec;

// Wall-clock time in whole milliseconds since the Unix epoch, rounded to the
// nearest millisecond.
qint64 now();

// Runs the external spectrum analyser as a child process and turns its raw
// frames into paced percentage frames. One run per start: a reader thread
// that reads, converts and emits until the child goes away or stop is called.
//
// Threads:
//  * start, stop and is_alive may be called from any thread (the GUI thread
//    follows the link state, the link's listener thread runs the phone's
//    commands). One lock serialises start and stop; the reader never takes it.
//    stop blocks until the reader has ended, so it must not be called from the
//    reader itself, i.e. not from a receiver connected directly to a signal.
//  * data_signal and status_signal are emitted on the reader thread, one run
//    at a time, in the order the run produces them. Receivers in other threads
//    get them queued; a receiver connected with Qt::DirectConnection runs on
//    the reader, must return quickly (the next frame waits) and must not call
//    stop. After stop returns, nothing more is emitted until the next start.
//  * A run whose analyser sends no frame within the first-frame timeout
//    ends it (a watch thread of the run's own, joined by the run's end).
//  * Every early end of a run (the analyser missing, a first step failing,
//    the analyser exiting before or while streaming, or sending nothing)
//    is logged under lcCapture with its reason and announced by
//    problem_signal, on the reader thread like the statuses: after CONNECTING when a first step
//    failed (no status follows, so CONNECTING stays the last one), before
//    DISABLED when the analyser ended by itself. A run that stop ends has
//    no problem.
class BaseAudioCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int BANDS = SpectrumFrame::BANDS;
    static constexpr char OUTPUT_BIT_FORMAT[] = "8bit";
    // Minimum distance in milliseconds between two accepted frames.
    static constexpr qint64 SEND_DELAY = 33;
    // A frame that comes at most this many milliseconds before SEND_DELAY
    // has passed is held until it has, not dropped: an analyser writing a
    // little over 60 frames a second puts two frames 32.8 ms apart, and
    // dropping those would let only every third frame through. Less than a
    // frame's spacing at 60 a second, with room for the analyser's jitter.
    static constexpr qint64 SEND_HOLD = 8;
    // How long a run waits for the analyser's first frame before it ends the
    // analyser and says so (cava gives up on its audio after 5 s itself).
    static constexpr std::chrono::milliseconds FIRST_FRAME_TIMEOUT{10'000};
    // Silent frames emitted in a row before further ones are dropped.
    static constexpr int SILENT_RUN_LIMIT = 5;
    // The child's process id is kept in "cava_process.pid" so a later
    // instance can end a child left behind by a crash: in this user's runtime
    // folder (Windows: this user's temporary folder), never in a folder that
    // other accounts share.
    static QString TEMP_PROCESS_PID_PATH();

    using Clock = std::function<qint64()>;

    // Seams for tests; an empty field keeps the variant's default.
    struct Options {
        QString program;     // the spectrum analyser to start
        QString pid_file;    // instead of TEMP_PROCESS_PID_PATH()
        QString raw_target;  // the named pipe (Linux)
        QString config_path; // the configuration file (Windows)
        Clock clock;         // milliseconds for the pacing between frames
        std::chrono::milliseconds first_frame_timeout{}; // instead of FIRST_FRAME_TIMEOUT
    };

    ~BaseAudioCapture() override;

    // Starts a run on a new reader thread unless one is alive (then false).
    // Never waits. The first run begins by ending an analyser that an earlier
    // instance left behind (found through the pid file); later runs do not.
    bool start();
    // Kills the child and waits until the reader has ended.
    void stop();
    bool is_alive() const { return _alive.load(); }

    const QString &program() const { return _program; }
    const QString &pid_file() const { return _pid_file.path(); }

    // What was announced last, for a window made after it (a start in the
    // background, say): the last status, and the problem of the last run
    // (none once a new run has started). Any thread.
    struct Announced {
        std::optional<AudioCaptureStatus> status;
        std::optional<CaptureProblem> problem;
    };
    Announced announced() const;

Q_SIGNALS:
    // Emitted on the reader thread (see Threads above).
    void data_signal(const SpectrumFrame &value);
    void status_signal(AudioCaptureStatus status);
    // Why the run ended early, or never streamed (see Threads above).
    void problem_signal(const CaptureProblem &problem);

protected:
    BaseAudioCapture(QString program, const Options &options, QObject *parent);

    // The run's first steps in the platform's order, ending with the frame
    // source. Returns null when the run is over before any frame (stop was
    // requested, or the child went away first). Throws CaptureError when a
    // step fails. Runs on the reader thread.
    virtual ByteStream *_open_run() = 0;
    // Releases what _open_run set up; called at the end of every run.
    virtual void _finish_run() {}
    // What the child said about its end (the tail of what it printed), when
    // the variant keeps it. Called before _finish_run.
    virtual QString _child_said() const { return {}; }
    // What the child's last words mean, when they name a cause the window
    // words better than it does (no sound server, no playback device).
    virtual std::optional<CaptureProblem::Kind> _kind_said(const QString &said) const {
        Q_UNUSED(said);
        return std::nullopt;
    }
    // The package that installs the analyser, when the platform has one.
    virtual QString _package() const { return {}; }

    // Starts the child, which `stop` can then kill. Throws CaptureError.
    std::shared_ptr<ChildProcess> _start_child(const ChildSpec &launch);
    // Writes the child's id to the pid file. Throws CaptureError.
    void _write_pid_file(qint64 pid) const { _pid_file.write(pid); }
    bool _stop_requested() const { return _stop_request.load(); }

private:
    void _maybe_kill_previous_process();
    void _reader_main();
    void _run();
    void _frame_loop(ByteStream &source, FirstFrameWatch &watch);
    void _report_early_end(const QString &what, bool sent_nothing);
    CaptureProblem _problem(CaptureProblem::Kind kind) const;
    std::shared_ptr<ChildProcess> _current_child();

    const QString _program;
    const PidFile _pid_file;
    const Clock _clock;
    const std::chrono::milliseconds _first_frame_timeout;
    std::atomic<bool> _leftover_step_done{false};

    std::mutex _control_mutex; // one start or stop at a time
    mutable std::mutex _announced_mutex;
    Announced _announced;
    std::thread _reader;
    std::atomic<bool> _alive{false};
    std::atomic<bool> _stop_request{false};

    std::mutex _child_mutex; // the reader replaces the child while stop may kill it
    std::shared_ptr<ChildProcess> _child;
};
