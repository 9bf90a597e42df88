// Pacing, silence and conversion of a whole run, fed by the fake analyser and
// timed by a scripted clock so every accepted frame is known exactly.
#include "capture/linux_audio_capture.h"
#include "capture_recorder.h"
#include "fake_cava.h"

#include <QtTest>

#include <memory>

namespace {

// Hands out the given times one call after another: the first is taken when
// the run starts streaming, then one per frame read.
BaseAudioCapture::Clock scripted_clock(QList<qint64> times) {
    // Shared, so that copies of the returned function go on from one common position.
    auto state = std::make_shared<std::pair<QList<qint64>, qsizetype>>(std::move(times), 0);
    return [state] {
        auto &[list, next] = *state;
        if (next < list.size())
            return list.at(next++);
        // Past the end the times keep rising by 1000: after {0, 100} come 3100 and 4100. A frame
        // too many would therefore pass the pacing and show up in the result.
        return list.isEmpty() ? qint64(0) : list.last() + 1000 * ++next;
    };
}

} // namespace

class TestCapturePacing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void percentages_data();
    void percentages();
    void run_emits_paced_frames_data();
    void run_emits_paced_frames();
    void a_stream_just_over_60_a_second_gives_30();
    void levels_keep_band_order();
};

void TestCapturePacing::percentages_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("percent");
    QTest::newRow("0") << 0 << 0;
    // Whole-number division rounds down: 2 * 100 / 255 is 0, 3 gives 1, and 254 gives 99, so only
    // 255 reaches 100.
    QTest::newRow("2 rounds down to 0") << 2 << 0;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("128") << 128 << 50;
    QTest::newRow("254") << 254 << 99;
    QTest::newRow("255") << 255 << 100;
}

void TestCapturePacing::percentages() {
    QFETCH(int, raw);
    QFETCH(int, percent);
    SpectrumFrame::Raw frame{};
    frame.fill(std::uint8_t(raw));
    const QByteArray levels = SpectrumFrame::to_percentages(frame);
    QCOMPARE(levels, QByteArray(SpectrumFrame::BANDS, char(percent)));
    // Silence is judged after rounding: raw 2 counts as silent because it becomes 0 %, raw 3 does
    // not.
    QCOMPARE(SpectrumFrame::is_silent(frame), percent == 0);
}

void TestCapturePacing::run_emits_paced_frames_data() {
    QTest::addColumn<QList<int>>("raw");      // one uniform raw value per frame
    QTest::addColumn<QList<qint64>>("times"); // clock when streaming starts, then per frame
    QTest::addColumn<QStringList>("expected");

    // Raw 10, 20, ... 80 are 3, 7, 11, 15, 19, 23, 27, 31 %.
    // Each pair of 16 ms frames falls short of 33 ms by a little more: the
    // second of each is held to its time and kept, the first dropped.
    QTest::newRow("frames every 16 ms: every second one, held to 33 ms apart")
        << QList<int>{10, 20, 30, 40, 50, 60, 70, 80}
        << QList<qint64>{1000, 1016, 1032, 1048, 1064, 1080, 1096, 1112, 1128}
        << QStringList{"L7", "L15", "L23", "L31"};
    QTest::newRow("a frame more than the hold early is dropped; 33 ms passes")
        << QList<int>{10, 20} << QList<qint64>{500, 520, 533} << QStringList{"L7"};
    // The frame at 31 is sent at 33: the one at 57 would be held if counted
    // from the first one's arrival (26 ms), but is 24 ms after it was sent.
    QTest::newRow("a held frame counts from when it was sent")
        << QList<int>{10, 20} << QList<qint64>{0, 31, 57} << QStringList{"L3"};
    QTest::newRow("eight silent frames give five zeros")
        << QList<int>(8, 0) << QList<qint64>{0, 40, 80, 120, 160, 200, 240, 280, 320}
        << QStringList(5, "Z");
    QTest::newRow("levels 1 and 2 are silence, 3 is not")
        << QList<int>{1, 2, 3} << QList<qint64>{0, 40, 80, 120} << QStringList{"Z", "Z", "L1"};
    QTest::newRow("a sound frame resets the silent run")
        << QList<int>{0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0}
        << QList<qint64>{0, 40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 440, 480, 520}
        << (QStringList(5, "Z") << "L100" << QStringList(5, "Z"));
    // The sixth silent frame at 240 is dropped but still becomes the
    // reference: 255 at 260 is then too close, 128 at 280 passes.
    QTest::newRow("a dropped silent frame still moves the reference")
        << QList<int>{0, 0, 0, 0, 0, 0, 255, 128}
        << QList<qint64>{0, 40, 80, 120, 160, 200, 240, 260, 280} << (QStringList(5, "Z") << "L50");
}

void TestCapturePacing::run_emits_paced_frames() {
    QFETCH(QList<int>, raw);
    QFETCH(QList<qint64>, times);
    QFETCH(QStringList, expected);

    // Declared before the capture so that it is destroyed after it: the private folder must last
    // as long as the capture uses its files.
    FakeCava fake;
    QByteArray frames;
    for (int v : raw)
        frames.append(QByteArray(SpectrumFrame::BANDS, char(v)));
    fake.set_frames(frames);

    BaseAudioCapture::Options options = fake.options();
    // Replaces the default clock of 100 ms per call, which would let every frame through.
    options.clock = scripted_clock(times);
    LinuxAudioCapture capture(options);
    CaptureRecorder recorder(capture);

    QVERIFY(capture.start());
    // The fake exits after its last frame, which ends the run. Waiting for that final status means
    // the frames can be compared without a sleep.
    QVERIFY(recorder.wait_for(AudioCaptureStatus::DISABLED));
    QCOMPARE(recorder.frame_texts(), expected);
    QCOMPARE(recorder.statuses(),
             (QList<AudioCaptureStatus>{AudioCaptureStatus::CONNECTING, AudioCaptureStatus::ENABLED,
                                        AudioCaptureStatus::DISABLED}));
}

// cava.exe on Windows writes about 61 frames a second, so two frames span
// 32.8 ms: a rule that dropped them let only every third frame through.
void TestCapturePacing::a_stream_just_over_60_a_second_gives_30() {
    constexpr int FRAMES = 122; // two seconds
    QList<qint64> times{0};
    for (int i = 1; i <= FRAMES; ++i)
        times.append(qint64(i * 16.4 + 0.5));
    FakeCava fake;
    fake.set_frames(QByteArray(FRAMES * SpectrumFrame::BANDS, char(200)));

    BaseAudioCapture::Options options = fake.options();
    options.clock = scripted_clock(times);
    LinuxAudioCapture capture(options);
    CaptureRecorder recorder(capture);

    QVERIFY(capture.start());
    QVERIFY(recorder.wait_for(AudioCaptureStatus::DISABLED));
    const int sent = int(recorder.frames().size());
    QVERIFY2(sent >= 58 && sent <= 61, qPrintable(QString::number(sent)));
}

void TestCapturePacing::levels_keep_band_order() {
    FakeCava fake;
    QByteArray frame(SpectrumFrame::BANDS, Qt::Uninitialized);
    QByteArray expected(SpectrumFrame::BANDS, Qt::Uninitialized);
    for (int i = 0; i < SpectrumFrame::BANDS; ++i) {
        // Every band gets its own value, so a swapped or mirrored band would show. The highest
        // must fit in a byte: band 127 holds 254. Band 64 holds 128 and is expected as 12800 / 255
        // = 50.
        frame[i] = char(i * 2);
        expected[i] = char(i * 2 * 100 / 255);
    }
    fake.set_frames(frame);

    BaseAudioCapture::Options options = fake.options();
    // The single frame comes 100 ms after the start, well past the 33 ms limit, so pacing cannot
    // drop it.
    options.clock = scripted_clock({0, 100});
    LinuxAudioCapture capture(options);
    CaptureRecorder recorder(capture);

    QVERIFY(capture.start());
    QVERIFY(recorder.wait_for(AudioCaptureStatus::DISABLED));
    const QList<SpectrumFrame> frames = recorder.frames();
    // Checked before first(), which needs a non-empty list.
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().levels(), expected);
}

QTEST_GUILESS_MAIN(TestCapturePacing)
#include "tst_capture_pacing.moc"
