// The variant that reads the analyser's standard output, run here with the
// fake analyser: its configuration file and the run over a pipe.
#include "capture/win_audio_capture.h"
#include "fake_cava_run.h"
#include "prefs/platform_paths.h"

#include <QtTest>

using Status = AudioCaptureStatus;

class TestWinAudioCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void default_paths();
    void run_reads_frames_from_standard_output();
    void text_before_the_frames_shifts_none();
    void stop_kills_the_child();
    void missing_analyser_says_where_it_goes();
    void silent_analyser_is_ended_and_says_so();
    void early_end_says_why_data();
    void early_end_says_why();
};

void TestWinAudioCapture::default_paths() {
    QTemporaryDir dir;
    // Both variables go in before the capture is built, because config_path is checked straight
    // after construction.
    qputenv(platform_paths::CONFIG_HOME_VARIABLE, QFile::encodeName(dir.path()));
    qputenv("TAVELORIUM_SRC_DIR", QFile::encodeName(dir.filePath("app")));
    WinAudioCapture capture;
    QCOMPARE(capture.config_path, dir.filePath("tavelorium/cava_config.conf"));
    // The test makes only the temporary folder itself, so this passes only if the capture has
    // created the subfolder. The program path below needs no such folder: it is compared as text.
    QVERIFY(QFileInfo(dir.filePath("tavelorium")).isDir());
    QCOMPARE(capture.program(), dir.filePath("app/cava/cava.exe"));
    QCOMPARE(capture.pid_file(), BaseAudioCapture::TEMP_PROCESS_PID_PATH());
    qunsetenv(platform_paths::CONFIG_HOME_VARIABLE);
    qunsetenv("TAVELORIUM_SRC_DIR");
}

void TestWinAudioCapture::run_reads_frames_from_standard_output() {
    FakeCavaRun<WinAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255, 0, 128}) + QByteArray(100, char(255)));

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!run.capture.is_alive());
    // The incomplete frame at the end is dropped.
    QCOMPARE(run.recorder.frame_texts(), (QStringList{"L100", "Z", "L50"}));
    QCOMPARE(run.recorder.statuses(),
             (QList<Status>{Status::CONNECTING, Status::ENABLED, Status::DISABLED}));

    const QList<QJsonObject> starts = run.fake.starts();
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0]["argv"].toVariant().toStringList(),
             (QStringList{"-p", QDir::toNativeSeparators(run.fake.path("cava_config.conf"))}));
    const QByteArray expected = "\r\n"
                                "[general]\r\n"
                                "bars = 128\r\n"
                                "[output]\r\n"
                                "method = raw\r\n"
                                "raw_target = /dev/stdout\r\n"
                                "bit_format = 8bit\r\n"
                                "[smoothing]\r\n"
                                "noise_reduction = 58\r\n"
                                "        ";
    QFile config(run.fake.path("cava_config.conf"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), expected);
    QFile pid(run.fake.path("cava.pid"));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QCOMPARE(pid.readAll(), QByteArray::number(starts[0]["pid"].toInteger()));
}

// cava 0.10 for Windows announces the shader files it creates at a user's
// first start on standard output, before its first frame.
void TestWinAudioCapture::text_before_the_frames_shifts_none() {
    FakeCavaRun<WinAudioCapture> run;
    run.fake.set_print("shader file is empty, creating default shader file\n");
    run.fake.set_frames(FakeCava::uniform_frames({0, 255, 0, 128}));

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QCOMPARE(run.recorder.frame_texts(), (QStringList{"Z", "L100", "Z", "L50"}));
}

void TestWinAudioCapture::stop_kills_the_child() {
    FakeCavaRun<WinAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    run.fake.set_interval_ms(16);
    // Without repetition the child could run out of frames, and DISABLED would then not prove that
    // stop() ended it.
    run.fake.set_repeat(true);

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for_frames(2));
    const qint64 pid = run.fake.starts()[0]["pid"].toInteger();
    run.capture.stop();
    // Nothing waits here, so stop() must have reported the status and ended the process by the
    // time it returns.
    QCOMPARE(run.recorder.statuses().last(), Status::DISABLED);
    QVERIFY(!FakeCava::process_exists(pid));
    // The configuration file stays for the next run.
    QVERIFY(QFile::exists(run.fake.path("cava_config.conf")));
}

void TestWinAudioCapture::missing_analyser_says_where_it_goes() {
    FakeCavaRun<WinAudioCapture> run(QStringLiteral("cava/cava.exe"));

    // This is registered before start() because the warning may come at any moment afterwards.
    // QtTest also fails the test if the message never appears.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("Spectrum capture failed: cava is missing: put cava.exe in " +
                                    QDir::toNativeSeparators(run.fake.path("cava"))));
    // A missing program does not make start() fail. It shows later, as the warning and the end of
    // the run, with no status reported.
    QVERIFY(run.capture.start());
    QTRY_VERIFY(!run.capture.is_alive());
    QVERIFY(run.recorder.statuses().isEmpty());
    QVERIFY(run.fake.starts().isEmpty());
}

void TestWinAudioCapture::early_end_says_why_data() {
    QTest::addColumn<QByteArray>("say");
    QTest::addColumn<int>("kind");
    // What the project's cava.exe prints when Windows has no playback device.
    QTest::newRow("no playback device")
        << QByteArray("cava: no playback device found (error 0x80070490)")
        << int(CaptureProblem::NO_PLAYBACK_DEVICE);
    QTest::newRow("another reason, in its own words")
        << QByteArray("cava: the playback device offers no loopback capture (error 0x88890003)")
        << int(CaptureProblem::ENDED);
}

// The analyser's standard error is kept for the window, its standard output
// still carries only frames.
void TestWinAudioCapture::early_end_says_why() {
    QFETCH(QByteArray, say);
    FakeCavaRun<WinAudioCapture> run(QStringLiteral("cava/cava.exe"));
    QVERIFY(run.fake.install(QStringLiteral("cava/cava.exe")));
    run.fake.set_before_open("exit");
    run.fake.set_say(say.constData());
    run.fake.set_exit_status(1);

    // Matched as text, not by a regular expression: QtTest matches on the
    // thread that logs, the capture's reader, and under wine a std::thread
    // that has run a regular expression can crash as it ends.
    const QByteArray logged =
        "Spectrum capture ended: cava.exe exited with status 1 while streaming; it said: " + say;
    QTest::ignoreMessage(QtWarningMsg, logged.constData());
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!run.capture.is_alive());
    QCOMPARE(run.recorder.problems().size(), 1);
    const CaptureProblem problem = run.recorder.problems().first();
    QTEST(int(problem.kind), "kind");
    QCOMPARE(problem.said, QString::fromUtf8(say));
    QCOMPARE(problem.exit_status, std::optional<int>(1));
    QVERIFY(run.recorder.frames().isEmpty());
    // The messages file goes with the run.
    QCOMPARE(QDir(run.fake.path(QString())).entryList({"cava-*.err"}, QDir::Files), QStringList());
}

// An analyser that starts but never sends (cava 0.10's Windows input waiting
// for ever for its audio) is ended after the first-frame timeout, and the
// run says so instead of connecting for good.
void TestWinAudioCapture::silent_analyser_is_ended_and_says_so() {
    using namespace std::chrono_literals;
    FakeCavaRun<WinAudioCapture> run(QString(), [](BaseAudioCapture::Options &options) {
        options.first_frame_timeout = 300ms;
    });
    run.fake.set_before_open("hang");

    // (As text: see early_end_says_why.)
    const QString logged = "Spectrum capture ended: " + QFileInfo(run.capture.program()).fileName() +
                           " sent nothing for 300 ms and was ended while streaming, giving no "
                           "reason";
    QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!run.capture.is_alive());
    QCOMPARE(run.recorder.problems().size(), 1);
    const CaptureProblem problem = run.recorder.problems().first();
    QCOMPARE(problem.kind, CaptureProblem::NO_FRAMES);
    QCOMPARE(problem.exit_status, std::nullopt);
    const qint64 pid = run.fake.starts().value(0)["pid"].toInteger();
    QVERIFY(pid > 0);
    QVERIFY(!FakeCava::process_exists(pid));
}

QTEST_GUILESS_MAIN(TestWinAudioCapture)
#include "tst_win_audio_capture.moc"
