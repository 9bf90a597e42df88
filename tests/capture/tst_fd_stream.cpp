// The pipe reader: frames that trickle in come out whole, and a writer with a
// steady rhythm is read one wanted frame per wake-up, the frames slept past
// marked with how long they waited.
#include "capture/fd_stream.h"
#include "capture/frame_pace.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr qsizetype FRAME = 128;

QByteArray numbered_frame(int number) {
    QByteArray frame(FRAME, char(number));
    frame[0] = char(number >> 8);
    return frame;
}

// Writes `pieces` of a frame with `gap` between them, as cava does a byte
// at a time.
void write_in_pieces(int fd, const QByteArray &frame, int pieces, microseconds gap) {
    const qsizetype step = (frame.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < frame.size(); at += step) {
        const qsizetype n = std::min(step, frame.size() - at);
        if (::write(fd, frame.constData() + at, size_t(n)) != n)
            return;
        if (at + n < frame.size())
            std::this_thread::sleep_for(gap);
    }
}

FramePace::Time at_us(qint64 us) {
    return FramePace::Time(microseconds(us));
}

} // namespace

class TestFdStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pace_foretells_only_a_steady_rhythm_data();
    void pace_foretells_only_a_steady_rhythm();
    void pace_skips_frames_not_wanted();
    void trickled_frame_comes_out_whole_data();
    void trickled_frame_comes_out_whole();
    void steady_writer_is_read_frame_by_frame_in_order();
};

void TestFdStream::pace_foretells_only_a_steady_rhythm_data() {
    QTest::addColumn<QList<qint64>>("beginnings"); // microseconds
    QTest::addColumn<int>("taken_unseen");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<qint64>("whole_at"); // -1: nothing foretold

    const qint64 allowance = duration_cast<microseconds>(FramePace::WRITE_ALLOWANCE).count();
    QTest::newRow("steady 16.7 ms") << QList<qint64>{0, 16700, 33400, 50100} << 0 << false
                                    << 50100 + 16700 + allowance;
    QTest::newRow("too few beginnings") << QList<qint64>{0, 16700, 33400} << 0 << false
                                        << qint64(-1);
    QTest::newRow("irregular") << QList<qint64>{0, 10000, 33400, 40000, 60000} << 0 << false
                               << qint64(-1);
    QTest::newRow("one late frame keeps the rhythm")
        << QList<qint64>{0, 16700, 33400, 50100, 69000} << 0 << false
        << 69000 + 16700 + allowance;
    QTest::newRow("frames taken unseen move the next one on")
        << QList<qint64>{0, 16700, 33400, 50100} << 3 << false
        << 50100 + 4 * 16700 + allowance;
    QTest::newRow("a beginning after frames taken unseen keeps the rhythm")
        << QList<qint64>{0, 16700, 33400, 50100, 50100 + 3 * 16700} << 0 << false
        << 50100 + 4 * 16700 + allowance;
    QTest::newRow("too long unseen") << QList<qint64>{0, 16700, 33400, 50100}
                                     << FramePace::FORETOLD_LIMIT << false << qint64(-1);
    QTest::newRow("lost until a beginning is seen")
        << QList<qint64>{0, 16700, 33400, 50100} << 0 << true << qint64(-1);
}

void TestFdStream::pace_foretells_only_a_steady_rhythm() {
    QFETCH(QList<qint64>, beginnings);
    QFETCH(int, taken_unseen);
    QFETCH(bool, lost);
    QFETCH(qint64, whole_at);

    FramePace pace;
    for (qint64 us : beginnings)
        pace.began(at_us(us));
    for (int i = 0; i < taken_unseen; ++i)
        pace.taken_unseen();
    if (lost)
        pace.lost();
    const std::optional<FramePace::Foretold> due = pace.whole_at(at_us(beginnings.last()));
    if (whole_at < 0) {
        QVERIFY(!due);
        return;
    }
    QVERIFY(due);
    QCOMPARE(duration_cast<microseconds>(due->whole.time_since_epoch()).count(), whole_at);
    QCOMPARE(due->frames, 1);
}

void TestFdStream::pace_skips_frames_not_wanted() {
    FramePace pace;
    for (qint64 us : {0, 16700, 33400, 50100})
        pace.began(at_us(us));
    const qint64 allowance = duration_cast<microseconds>(FramePace::WRITE_ALLOWANCE).count();
    // The next frame is whole at 66.8 ms plus the allowance; one wanted from
    // 83 ms on is the frame after it, and both are whole by then.
    const std::optional<FramePace::Foretold> due = pace.whole_at(at_us(83000));
    QVERIFY(due);
    QCOMPARE(duration_cast<microseconds>(due->whole.time_since_epoch()).count(),
             50100 + 2 * 16700 + allowance);
    QCOMPARE(due->frames, 2);
}

void TestFdStream::trickled_frame_comes_out_whole_data() {
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("gap_us");
    QTest::newRow("at once") << 1 << 0;
    QTest::newRow("a byte at a time") << int(FRAME) << 2;
    QTest::newRow("four pieces over about 1 ms") << 4 << 330;
    QTest::newRow("pieces over 6 ms, past the wait for the rest") << 4 << 2000;
}

void TestFdStream::trickled_frame_comes_out_whole() {
    QFETCH(int, pieces);
    QFETCH(int, gap_us);
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    FdStream stream(fds[0]);
    std::atomic<bool> cancel{false};
    QList<QByteArray> got;
    std::thread writer([&] {
        for (int number = 1; number <= 3; ++number)
            write_in_pieces(fds[1], numbered_frame(number), pieces, microseconds(gap_us));
        ::close(fds[1]);
    });
    QByteArray frame(FRAME, 0);
    while (stream.read_full(frame.data(), FRAME, cancel) == FRAME)
        got.append(frame);
    writer.join();
    QCOMPARE(got, (QList<QByteArray>{numbered_frame(1), numbered_frame(2), numbered_frame(3)}));
}

// cava's pace, a byte at a time; the reader wants a frame every 33 ms as the
// capture does. Every frame still comes, whole and in order, and once the
// rhythm is known the frames in between are handed out as having waited.
void TestFdStream::steady_writer_is_read_frame_by_frame_in_order() {
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    FdStream stream(fds[0]);
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    constexpr int MOST = 600; // ten seconds at most, however loaded the machine
    std::thread writer([&] {
        auto next = steady_clock::now();
        for (int number = 0; number < MOST && !done.load(); ++number) {
            write_in_pieces(fds[1], numbered_frame(number), int(FRAME), 1us);
            next += 16667us;
            std::this_thread::sleep_until(next);
        }
        ::close(fds[1]);
    });
    QByteArray frame(FRAME, 0);
    int expected = 0;
    int waited = 0;
    while (stream.read_full(frame.data(), FRAME, cancel) == FRAME) {
        QCOMPARE(frame, numbered_frame(expected));
        ++expected;
        if (stream.waited() >= 10ms) {
            ++waited;
        } else {
            stream.frames_unwanted_for(33ms);
        }
        // A few foretold frames show the rhythm was taken up.
        if (waited >= 5)
            done = true;
    }
    writer.join();
    QVERIFY2(waited >= 5, qPrintable(QStringLiteral("%1 of %2 frames").arg(waited).arg(expected)));
}

QTEST_GUILESS_MAIN(TestFdStream)
#include "tst_fd_stream.moc"
