#pragma once

#include <QtGlobal>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>

// What the frame reader needs of a pipe and of time, so that its timing can be
// driven by a simulated writer and clock as well as by the real ones.
class PipeIo {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;

    virtual ~PipeIo() = default;

    virtual Time now() = 0;
    // Bytes waiting to be read; negative when the pipe cannot tell.
    virtual qsizetype available() = 0;
    // Reads what is there without waiting: the number of bytes, 0 when every
    // writer has gone, -1 when nothing is there yet, -2 on failure.
    virtual qsizetype read(char *data, qsizetype size) = 0;
    // Waits until something can be read (or the writers have gone): 1, or 0
    // when `timeout` passed first, -1 on failure.
    virtual int wait_readable(std::chrono::milliseconds timeout) = 0;
    virtual void sleep_until(Time t) = 0;
};

// Reads fixed-size frames from a pipe with as few wake-ups as its writer
// allows.
//
// cava writes each frame as 128 one-byte writes over a fraction of a
// millisecond, at about 57 a second, and the capture keeps only frames 33 ms
// apart. Waiting for a frame's first bytes and again for the rest woke the
// reader twice for every frame, kept or not. Once a writer has shown that it
// trickles its frames at a steady rate, the reader sleeps through the frames
// nobody wants (frames_unwanted_for), then until just after the wanted one
// can first be whole, and takes it in that one wake-up; the frames slept past
// are read then too, to keep the pipe aligned to frames, and thrown away.
//
// cava sleeps a fixed time after each frame, so when it is held up every
// later frame comes later, never earlier. The schedule is therefore kept
// early on purpose: it counts from the last frame whose beginning was seen,
// with the shortest spacing seen lately. A look then finds the wanted frame
// whole only a little after it was completed, or not yet whole, and then the
// reader waits for it as it did before it had a schedule, and counts from it
// again. Only held-up frames cost more wake-ups. As hold-ups are not always
// there to show the writer's place, the reader also wakes for a frame's first
// bytes when it has not seen one begin for a while (a frame nobody wants, if
// there is one, and left in the pipe).
//
// The period is learnt from neighbouring frames while the reader still takes
// every frame as it comes. More frames than the schedule allows for, or a
// frame beginning well before the schedule has it begin, mean the writer has
// become faster; frames far later, again and again, that it has become
// slower. Either ends the schedule: the reader then takes every frame as it
// comes, as it did before it had one, and learns anew. A writer that writes
// whole frames never gets a schedule, as there is no beginning to learn from;
// one that turns to whole frames keeps it while its frames keep time.
//
// Never hands out a frame that was complete long before it is handed out:
// of several frames found waiting, only the newest is kept, and only when no
// later frame has begun and the schedule allows no later one to be whole.
//
// Not thread-safe: one reader thread owns it.
class FrameReader {
public:
    static constexpr qsizetype FRAME = 128;
    using Duration = std::chrono::nanoseconds;

    // How long a look waits for a cancel request at most.
    static constexpr std::chrono::milliseconds POLL_INTERVAL{100};
    // The longest a frame waits from its first bytes for the rest before the
    // reader takes each further piece as it comes.
    static constexpr Duration PARTIAL_WAIT = std::chrono::microseconds(1500);
    // From a frame's first byte until it should be whole. cava takes
    // 0.15-0.35 ms for a frame on an idle machine.
    static constexpr Duration WRITE_TIME = std::chrono::microseconds(200);
    // How long after the earliest a frame can be whole a look comes: what a
    // frame found whole has waited at most, and what a writer may be held up
    // without costing more wake-ups.
    static constexpr Duration LOOK_MARGIN = std::chrono::microseconds(600);
    // How long one byte of a trickled frame takes, to tell from a half
    // written frame when it began.
    static constexpr Duration BYTE_TIME = std::chrono::nanoseconds(1200);
    // Frames after the last one seen beginning before the reader wakes for
    // one's first bytes to find its writer's place again.
    static constexpr qint64 ANCHOR_AGE_LIMIT = 24;
    // A frame complete this much before the wanted moment may still be kept
    // by the caller, whose clock counts whole milliseconds.
    static constexpr Duration WANTED_GUARD = std::chrono::milliseconds(1);
    // Trickled frames seen begin at a steady rate before the reader sleeps
    // through frames.
    static constexpr int FRAMES_TO_LEARN = 8;
    // Frames found whole in a row when the reader woke for their first bytes
    // that mean, while learning, that the writer writes them whole. On an
    // idle machine the reader wakes too late to see cava's frame half written
    // about every second time.
    static constexpr int WHOLE_TO_GIVE_UP = 8;
    static constexpr Duration SHORTEST_PERIOD = std::chrono::milliseconds(4);
    static constexpr Duration LONGEST_PERIOD = std::chrono::milliseconds(60);

    explicit FrameReader(PipeIo &io) : _io(io) {}

    // Reads the next frame to hand out into `data` (FRAME bytes). Returns
    // FRAME, or fewer when the stream is over for us (writers gone, a failure,
    // or `cancel` set, noticed within POLL_INTERVAL).
    qsizetype read_frame(char *data, const std::atomic<bool> &cancel);

    // No frame complete within `span` from now is wanted: such frames may be
    // read late and thrown away instead of handed out.
    void frames_unwanted_for(Duration span) { _wanted_from = _io.now() + span; }

    // Whether the reader sleeps through frames (for tests and measurements).
    bool paced() const { return _paced; }

private:
    enum class Look { TAKEN, AGAIN, LOST };

    qsizetype _read_prompt(char *data, const std::atomic<bool> &cancel);
    Look _look_paced(char *data, const std::atomic<bool> &cancel, qsizetype &result);
    // Waits for the first bytes of the frame after those taken, learns from
    // them where the writer is, and takes the frame when it is wanted.
    // `not_before`: when the frame was last seen not begun, if it was.
    Look _await_beginning(char *data, PipeIo::Time wanted,
                          std::optional<PipeIo::Time> not_before,
                          const std::atomic<bool> &cancel, qsizetype &result);
    Look _finish_frame(char *data, PipeIo::Time first_seen, PipeIo::Time whole_due,
                       const std::atomic<bool> &cancel, qsizetype &result);
    // Reads `frames` whole frames, the last of them staying in _frame. False
    // when the pipe failed or ended.
    bool _take_whole(qsizetype frames);
    // Reads what is there of the current frame; false when the pipe failed
    // or ended.
    bool _read_available(qsizetype bytes);
    void _hand_out(char *data);

    PipeIo::Time _start_of(qint64 index) const;
    // Counts the schedule from frame `index`, begun at `began`. False when
    // the spacing since the last such frame shows the writer's rate changed.
    bool _anchor(qint64 index, PipeIo::Time began);
    void _period_sample(Duration sample);
    bool _check_period(Duration spacing, Duration early);
    void _learn(qint64 index, PipeIo::Time began, bool trickled);
    void _lose_schedule();

    PipeIo &_io;
    std::array<char, FRAME> _frame{};
    qsizetype _have = 0; // bytes of the current frame read so far
    qint64 _index = 0;   // frames completed so far, the current one's number
    PipeIo::Time _wanted_from{};
    bool _ended = false;

    // The writer's rhythm: frame number `_anchor_index` began at `_anchor_at`,
    // and frames begin no less than `_period` apart.
    bool _paced = false;
    bool _has_anchor = false;
    qint64 _anchor_index = 0;
    PipeIo::Time _anchor_at{};
    Duration _period{};
    qint64 _seek_anchor_at = 0; // the frame from which the reader looks for a beginning
    int _learned = 0;
    std::array<Duration, 16> _samples{}; // the latest spacings between beginnings
    int _samples_kept = 0;
    int _next_sample = 0;
    Duration _wake_late{}; // how late timed wake-ups came lately, at most
    int _slower_in_row = 0;
    int _whole_in_row = 0; // while learning
};
