// The frame reader against writers with scripted timing, in simulated time:
// which frames it hands out, whether they are whole frames of the writer,
// how long each had been complete, and how often the reader slept.
#include "capture/frame_reader.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>

using namespace std::chrono;
using Time = PipeIo::Time;

namespace {

constexpr qsizetype FRAME = FrameReader::FRAME;
constexpr nanoseconds SEND_DELAY = milliseconds(33);

struct Write {
    nanoseconds at; // from the start of the run
    qsizetype bytes;
};

// Byte `j` of frame `i`: the frame's number in the first two bytes, a pattern
// after them that a misaligned frame does not match.
char stream_byte(qint64 position) {
    const qint64 frame = position / FRAME;
    const qint64 j = position % FRAME;
    if (j == 0)
        return char(frame & 0xff);
    if (j == 1)
        return char((frame >> 8) & 0xff);
    return char((frame * 7 + j) & 0xff);
}

// The frame's number, or -1 when the bytes are not one frame of the stream.
qint64 frame_number(const char *data, qint64 at_least) {
    const qint64 low = (quint8(data[0]) | (qint64(quint8(data[1])) << 8));
    // Two bytes wrap after 65536 frames, far beyond any run here.
    const qint64 frame = low + ((at_least >> 16) << 16);
    for (qsizetype j = 0; j < FRAME; ++j) {
        if (data[j] != stream_byte(frame * FRAME + j))
            return -1;
    }
    return frame;
}

// A pipe fed by a scripted writer, and a clock that moves only when the
// reader waits. Each wait the reader has to make counts as a wake-up, and
// ends `late` later than asked, as a busy scheduler would have it.
class SimulatedPipe : public PipeIo {
public:
    SimulatedPipe(QList<Write> writes, bool closes, nanoseconds cancel_at,
                  std::atomic<bool> &cancel, nanoseconds late, unsigned seed)
        : _writes(std::move(writes)), _closes(closes), _cancel_at(cancel_at), _cancel(cancel),
          _late(late), _random(seed) {}

    Time now() override { return START + _t; }
    qsizetype available() override { return _written - _read; }
    qsizetype read(char *data, qsizetype size) override {
        const qsizetype n = std::min(size, _written - _read);
        if (n == 0)
            return _ended() ? 0 : -1;
        for (qsizetype i = 0; i < n; ++i)
            data[i] = stream_byte(_read + i);
        _read += n;
        return n;
    }
    int wait_readable(milliseconds timeout) override {
        if (_written > _read || _ended())
            return 1;
        ++wakes;
        const nanoseconds next =
            _next < _writes.size() ? _writes[_next].at : nanoseconds::max();
        if (next <= _t + timeout) {
            _advance(next + _lateness());
            return 1;
        }
        _advance(_t + timeout);
        return 0;
    }
    void sleep_until(Time t) override {
        if (t <= now())
            return;
        ++wakes;
        _advance(t - START + _lateness());
    }

    // When frame `i` was whole, from the start of the run.
    nanoseconds whole_at(qint64 i) const {
        const auto found = _whole.find(i);
        return found == _whole.end() ? nanoseconds::max() : found->second;
    }
    nanoseconds elapsed() const { return _t; }

    int wakes = 0;
    static constexpr Time START = Time(seconds(1000));

private:
    bool _ended() const { return _closes && _next == _writes.size(); }
    nanoseconds _lateness() {
        if (_late.count() == 0)
            return {};
        return nanoseconds(std::uniform_int_distribution<qint64>(0, _late.count())(_random));
    }
    void _advance(nanoseconds to) {
        _t = std::max(_t, to);
        while (_next < _writes.size() && _writes[_next].at <= _t) {
            const qsizetype before = _written;
            _written += _writes[_next].bytes;
            for (qint64 f = before / FRAME; f < _written / FRAME; ++f)
                _whole.emplace(f, _writes[_next].at);
            ++_next;
        }
        if (_t >= _cancel_at)
            _cancel = true;
    }

    const QList<Write> _writes;
    const bool _closes;
    const nanoseconds _cancel_at;
    std::atomic<bool> &_cancel;
    const nanoseconds _late;
    std::mt19937 _random;
    qsizetype _next = 0;
    qsizetype _written = 0;
    qsizetype _read = 0;
    nanoseconds _t{};
    std::map<qint64, nanoseconds> _whole;
};

// A writer that sends `frames` frames, each as `pieces` equal writes spread
// over `spread`, the frames `period` apart; with `held_up`, some frames start
// late by up to that much, and every later frame with them, as a writer that
// sleeps for a period after each frame is when the scheduler holds it up.
QList<Write> trickle(int frames, nanoseconds period, int pieces = int(FRAME),
                     nanoseconds spread = microseconds(150), nanoseconds first = milliseconds(5),
                     nanoseconds held_up = {}, unsigned seed = 1) {
    std::mt19937 random(seed);
    QList<Write> writes;
    nanoseconds start = first;
    for (int f = 0; f < frames; ++f) {
        if (held_up.count() && std::uniform_int_distribution<int>(0, 4)(random) == 0)
            start += nanoseconds(
                std::uniform_int_distribution<qint64>(100'000, held_up.count())(random));
        qsizetype sent = 0;
        for (int p = 0; p < pieces; ++p) {
            const qsizetype bytes = FRAME * (p + 1) / pieces - sent;
            sent += bytes;
            writes.append({start + spread * p / std::max(1, pieces - 1), bytes});
        }
        start += period;
    }
    return writes;
}

QList<Write> then(QList<Write> first, const QList<Write> &second) {
    first.append(second);
    return first;
}

QList<Write> bursts(int count, int frames_each, nanoseconds gap) {
    QList<Write> writes;
    for (int b = 0; b < count; ++b)
        writes.append({milliseconds(5) + gap * b, FRAME * frames_each});
    return writes;
}

struct Run {
    QList<qint64> handed_out;
    QList<qint64> accepted;
    QList<nanoseconds> accepted_at;
    int wakes = 0;
    nanoseconds elapsed{};
    nanoseconds longest_wait{};
};

} // namespace

Q_DECLARE_METATYPE(QList<Write>)

class TestFrameReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_stay_whole_fresh_and_paced_data();
    void frames_stay_whole_fresh_and_paced();
    void writer_that_stops_is_waited_for_calmly();
    void a_partial_last_frame_is_not_handed_out();
};

void TestFrameReader::frames_stay_whole_fresh_and_paced_data() {
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<qint64>("late_us");       // how late the scheduler wakes the reader at most
    QTest::addColumn<bool>("paced");           // whether the reader ends up sleeping through frames
    QTest::addColumn<double>("wakes_per_s");   // at most, 0 for no bound
    QTest::addColumn<double>("accepted_share"); // of what a reader taking every frame at once keeps
    // Frames handed out late allowed: a writer that suddenly writes twice as
    // often looks, for one frame, like one on time.
    QTest::addColumn<int>("late_allowed");

    const nanoseconds cava = microseconds(17'100); // the packaged cava's pace
    QTest::newRow("byte at a time, steady")
        << trickle(600, cava) << qint64(0) << true << 35.0 << 0.97 << 0;
    QTest::newRow("byte at a time, steady, reader woken late")
        << trickle(600, cava) << qint64(200) << true << 35.0 << 0.97 << 0;
    QTest::newRow("byte at a time, writer held up now and then")
        << trickle(600, cava, int(FRAME), microseconds(150), milliseconds(5), milliseconds(5))
        << qint64(200) << true << 0.0 << 0.9 << 0;
    QTest::newRow("byte at a time, slowly spread") // as under load
        << trickle(600, cava, int(FRAME), microseconds(650)) << qint64(200) << true << 0.0 << 0.97 << 0;
    QTest::newRow("a frame in two pieces")
        << trickle(600, cava, 2, microseconds(100)) << qint64(100) << true << 35.0 << 0.97 << 0;
    QTest::newRow("whole frames, 60 a second")
        << trickle(600, microseconds(16'667), 1) << qint64(100) << false << 61.0 << 0.97 << 0;
    QTest::newRow("bursts of four whole frames")
        << bursts(150, 4, milliseconds(66)) << qint64(100) << false << 0.0 << 0.97 << 0;
    // Whole frames in the writer's old rhythm are still found whole by the
    // schedule's looks, so it stays.
    QTest::newRow("trickled, then whole frames")
        << then(trickle(300, cava), trickle(300, cava, 1, {}, milliseconds(5) + 300 * cava)) << qint64(100) << true << 0.0 << 0.97 << 0;
    // Learning needs beginnings: a writer of whole frames never gets a
    // schedule, even when the reader wakes late.
    QTest::newRow("whole frames, reader woken late")
        << trickle(600, cava, 1) << qint64(200) << false << 61.0 << 0.97 << 0;
    QTest::newRow("rate falls from 57 to 30 a second")
        << then(trickle(300, cava),
                trickle(150, microseconds(33'300), int(FRAME), microseconds(150),
                        milliseconds(5) + 300 * cava)) << qint64(100) << true
        << 0.0 << 0.9 << 0;
    QTest::newRow("rate rises from 30 to 57 a second")
        << then(trickle(150, microseconds(33'300)),
                trickle(300, cava, int(FRAME), microseconds(150),
                        milliseconds(5) + 150 * microseconds(33'300))) << qint64(100) << true
        << 0.0 << 0.9 << 1;
}

void TestFrameReader::frames_stay_whole_fresh_and_paced() {
    QFETCH(QList<Write>, writes);
    QFETCH(qint64, late_us);
    QFETCH(bool, paced);
    QFETCH(double, wakes_per_s);
    QFETCH(double, accepted_share);
    QFETCH(int, late_allowed);

    std::atomic<bool> cancel{false};
    SimulatedPipe pipe(writes, true, nanoseconds::max(), cancel, microseconds(late_us), 7);
    FrameReader reader(pipe);

    // The capture's pacing: a frame is kept when it comes at least 33 ms
    // (whole milliseconds) after the last one kept.
    const auto ms = [](nanoseconds t) { return duration_cast<milliseconds>(t).count(); };
    Run run;
    nanoseconds reference{};
    char data[FRAME];
    qint64 last = -1;
    while (reader.read_frame(data, cancel) == FRAME) {
        const nanoseconds t = pipe.elapsed();
        const qint64 frame = frame_number(data, std::max<qint64>(0, last));
        QVERIFY2(frame > last, "a handed-out frame is not the writer's next whole frame");
        last = frame;
        // Every frame handed out is fresh: complete no longer ago than a
        // frame may wait for its last bytes, and the scheduler's delay.
        const nanoseconds waited = t - pipe.whole_at(frame);
        QVERIFY(waited >= nanoseconds{});
        run.longest_wait = std::max(run.longest_wait, waited);
        if (waited > FrameReader::PARTIAL_WAIT + 2 * microseconds(late_us)) {
            QVERIFY2(--late_allowed >= 0,
                     qPrintable(QStringLiteral("frame %1 handed out %2 us after it was whole")
                                    .arg(frame)
                                    .arg(waited.count() / 1000)));
        }
        run.handed_out.append(frame);
        if (ms(t) - ms(reference) >= ms(SEND_DELAY)) {
            reference = t;
            reader.frames_unwanted_for(SEND_DELAY);
            run.accepted.append(frame);
        }
    }
    run.wakes = pipe.wakes;
    run.elapsed = pipe.elapsed();

    // A reader taking each frame the moment it is whole keeps these many.
    qint64 ideal = 0;
    nanoseconds ideal_reference{};
    for (qint64 f = 0; pipe.whole_at(f) != nanoseconds::max(); ++f) {
        if (ms(pipe.whole_at(f)) - ms(ideal_reference) >= ms(SEND_DELAY)) {
            ideal_reference = pipe.whole_at(f);
            ++ideal;
        }
    }
    QVERIFY2(run.accepted.size() >= qint64(double(ideal) * accepted_share),
             qPrintable(QStringLiteral("kept %1 frames, a prompt reader %2")
                            .arg(run.accepted.size())
                            .arg(ideal)));
    QCOMPARE(reader.paced(), paced);
    const double seconds = duration<double>(run.elapsed).count();
    qInfo("%lld frames kept of %lld, %.1f wake-ups a second, longest wait %lld us",
          qint64(run.accepted.size()), ideal, run.wakes / seconds,
          qint64(duration_cast<microseconds>(run.longest_wait).count()));
    if (wakes_per_s > 0)
        QVERIFY2(run.wakes / seconds <= wakes_per_s,
                 qPrintable(QStringLiteral("%1 wake-ups a second").arg(run.wakes / seconds)));
}

void TestFrameReader::writer_that_stops_is_waited_for_calmly() {
    // cava trickling, then silent with its end still open; the capture is
    // stopped two seconds later.
    const QList<Write> writes = trickle(200, microseconds(17'100));
    const nanoseconds stopped = writes.last().at;
    std::atomic<bool> cancel{false};
    SimulatedPipe pipe(writes, false, stopped + seconds(2), cancel, microseconds(100), 3);
    FrameReader reader(pipe);
    char data[FRAME];
    qint64 last = -1;
    int wakes_when_stopped = -1;
    while (reader.read_frame(data, cancel) == FRAME) {
        last = frame_number(data, std::max<qint64>(0, last));
        QVERIFY(last >= 0);
        if (last == 199)
            wakes_when_stopped = pipe.wakes;
    }
    QVERIFY(cancel.load());
    // Every frame was taken, and the stop noticed within a poll interval.
    QCOMPARE(last, qint64(199));
    QVERIFY(pipe.elapsed() <= stopped + seconds(2) + FrameReader::POLL_INTERVAL * 2);
    // While nothing came, the reader woke only to look for a stop.
    QVERIFY(pipe.wakes - wakes_when_stopped <= 2000 / int(FrameReader::POLL_INTERVAL.count()) + 3);
}

void TestFrameReader::a_partial_last_frame_is_not_handed_out() {
    // Steady trickling long enough to sleep through frames, then a writer
    // that leaves after half a frame.
    QList<Write> writes = trickle(100, microseconds(17'100));
    writes.append({writes.last().at + milliseconds(17), FRAME / 2});
    std::atomic<bool> cancel{false};
    SimulatedPipe pipe(writes, true, nanoseconds::max(), cancel, {}, 5);
    FrameReader reader(pipe);
    char data[FRAME];
    qint64 last = -1;
    qsizetype n = 0;
    while ((n = reader.read_frame(data, cancel)) == FRAME) {
        last = frame_number(data, std::max<qint64>(0, last));
        QVERIFY(last >= 0);
    }
    QVERIFY(n < FRAME);
    QCOMPARE(last, qint64(99));
    QVERIFY(!cancel.load());
}

QTEST_GUILESS_MAIN(TestFrameReader)
#include "tst_frame_reader.moc"
