// The real analyser listening to a private PulseAudio null sink that plays a
// 1 kHz tone: both variants stream paced frames with a steady peak band, and
// the end of the tone gives exactly five silent frames. Built twice: against
// PulseAudio itself, and (TAV_UNDER_PIPEWIRE) against PipeWire's PulseAudio
// service, with PipeWire and its session manager.
#include "capture/linux_audio_capture.h"
#include "capture/win_audio_capture.h"
#include "capture_recorder.h"
#include "pulse_fixture.h"
#include "qprocess_under_tsan.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

using Status = AudioCaptureStatus;
using namespace std::chrono_literals;

namespace {

// The analyser puts the left channel in the lower half of the bands and the
// right channel mirrored in the upper half; a loud tone fills a few adjacent
// bands to 100 %, so the peak is the middle of the highest plateau.
int peak_band(const SpectrumFrame &frame) {
    const QByteArray left = frame.levels().first(SpectrumFrame::BANDS / 2);
    const char top = *std::max_element(left.begin(), left.end());
    return int(left.indexOf(top) + left.lastIndexOf(top)) / 2;
}

} // namespace

class TestCaptureRealCava : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void streams_the_tone_data();
    void streams_the_tone();
    void no_sound_server_is_told();

private:
    std::unique_ptr<PulseFixture> _pulse;
    QTemporaryDir _dir;
};

void TestCaptureRealCava::initTestCase() {
    if (QStandardPaths::findExecutable("cava").isEmpty())
        QSKIP("cava is not installed");
    _pulse = std::make_unique<PulseFixture>();
#ifdef TAV_UNDER_PIPEWIRE
    const QString problem = _pulse->start_pipewire();
#else
    const QString problem = _pulse->start();
#endif
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
}

void TestCaptureRealCava::streams_the_tone_data() {
    QTest::addColumn<bool>("named_pipe");
    QTest::newRow("frames through the named pipe") << true;
    QTest::newRow("frames on standard output") << false;
}

void TestCaptureRealCava::streams_the_tone() {
    QFETCH(bool, named_pipe);
    BaseAudioCapture::Options options;
    options.pid_file = _dir.filePath("cava.pid");
    std::unique_ptr<BaseAudioCapture> capture;
    if (named_pipe) {
        options.raw_target = _dir.filePath("cava.fifo");
        capture = std::make_unique<LinuxAudioCapture>(options);
    } else {
        // cava for Linux reading the Windows variant's configuration, with
        // the input named as the Linux variant names it (cava 0.10 would
        // otherwise pick PipeWire's).
        const QString wrapper = _dir.filePath("cava-pulse");
        QFile script(wrapper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '\\n[input]\\nmethod = pulse\\n' >> \"$2\"\nexec " +
                     QFile::encodeName(QStandardPaths::findExecutable("cava")) + " \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        options.program = wrapper;
        options.config_path = _dir.filePath("cava_config.conf");
        capture = std::make_unique<WinAudioCapture>(options);
    }
    CaptureRecorder recorder(*capture);

    QVERIFY(_pulse->play_tone());
    QVERIFY(capture->start());
    QVERIFY(recorder.wait_for(Status::ENABLED));
    // Give the analyser a moment to settle on the tone, then count.
    QVERIFY(recorder.wait_for_frames(10));
    QTest::qWait(500);
    const qsizetype before = recorder.frames().size();
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(3000);
    const QList<SpectrumFrame> streamed = recorder.frames().mid(before);
    const double rate = streamed.size() * 1000.0 / timer.elapsed();
    qInfo("%.1f frames per second", rate);
    QVERIFY2(rate > 20 && rate <= 31, qPrintable(QString::number(rate)));

    QMap<int, int> peaks;
    for (const SpectrumFrame &frame : streamed) {
        QVERIFY(!frame.is_silence());
        ++peaks[peak_band(frame)];
    }
    const int most = *std::max_element(peaks.begin(), peaks.end());
    QStringList histogram;
    for (auto it = peaks.begin(); it != peaks.end(); ++it)
        histogram.append(QString("band %1: %2").arg(it.key()).arg(it.value()));
    const int band = peaks.key(most);
    QVERIFY2(peaks.firstKey() >= band - 1 && peaks.lastKey() <= band + 1,
             qPrintable(histogram.join(", ")));
    // 1 kHz is neither at the bottom nor at the top of the spectrum.
    QVERIFY2(band > 4 && band < 60, qPrintable(QString::number(band)));

    // Silence: the level decays, then exactly five silent frames, then nothing.
    // (The analyser may have sent silence before the tone reached it.)
    const qsizetype at_stop = recorder.frames().size();
    _pulse->stop_tone();
    const auto has_silence = [&recorder, at_stop] {
        const QList<SpectrumFrame> frames = recorder.frames();
        return std::any_of(frames.begin() + at_stop, frames.end(),
                           [](const SpectrumFrame &f) { return f.is_silence(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(has_silence(), 10000);
    QTest::qWait(1500);
    const QList<SpectrumFrame> all = recorder.frames();
    const qsizetype first_zero =
        std::find_if(all.begin() + at_stop, all.end(),
                     [](const SpectrumFrame &f) { return f.is_silence(); }) -
        all.begin();
    QStringList tail;
    for (qsizetype i = first_zero; i < all.size(); ++i)
        tail.append(CaptureRecorder::describe(all[i]));
    QCOMPARE(tail, QStringList(5, "Z"));
    QVERIFY(capture->is_alive());

    capture->stop();
    QCOMPARE(recorder.statuses(),
             (QList<Status>{Status::CONNECTING, Status::ENABLED, Status::DISABLED}));
}

// Without a sound server the analyser ends at once; the run says why, in
// words the window can turn into a hint.
void TestCaptureRealCava::no_sound_server_is_told() {
    const QByteArray server = qgetenv("PULSE_SERVER");
    const auto restore = qScopeGuard([server] { qputenv("PULSE_SERVER", server); });
    qputenv("PULSE_SERVER", QByteArray("unix:" + QFile::encodeName(_dir.filePath("no-server-here"))));
    BaseAudioCapture::Options options;
    options.pid_file = _dir.filePath("cava.pid");
    options.raw_target = _dir.filePath("cava.fifo");
    LinuxAudioCapture capture(options);
    CaptureRecorder recorder(capture);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Spectrum capture ended: cava exited"));
    QVERIFY(capture.start());
    QVERIFY(recorder.wait_for(Status::DISABLED));
    QCOMPARE(recorder.problems().size(), 1);
    const CaptureProblem problem = recorder.problems().first();
    QVERIFY2(problem.kind == CaptureProblem::NO_SOUND_SERVER, qPrintable(problem.said));
    QCOMPARE(problem.program, QStringLiteral("cava"));
}

QTEST_GUILESS_MAIN(TestCaptureRealCava)
#include "tst_capture_real_cava.moc"
