// The variant that reads the analyser's standard output, run here with the
// fake analyser: its configuration file and the run over a pipe.
#include "capture_recorder.h"
#include "fake_cava.h"
#include "capture/win_audio_capture.h"
#include "prefs/platform_paths.h"

#include <QtTest>

using Status = AudioCaptureStatus;

class TestWinAudioCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void default_paths();
    void run_reads_frames_from_standard_output();
    void stop_kills_the_child();
    void missing_analyser_says_where_it_goes();

private:
    static BaseAudioCapture::Options options_for(const FakeCava &fake) {
        BaseAudioCapture::Options options;
        options.program = FakeCava::program();
        options.config_path = fake.path("cava_config.conf");
        options.pid_file = fake.path("cava.pid");
        options.clock = [t = qint64(0)]() mutable { return t += 100; };
        return options;
    }
};

void TestWinAudioCapture::default_paths() {
    QTemporaryDir dir;
    qputenv(platform_paths::CONFIG_HOME_VARIABLE, QFile::encodeName(dir.path()));
    qputenv("TAVELORIUM_SRC_DIR", QFile::encodeName(dir.filePath("app")));
    WinAudioCapture capture;
    QCOMPARE(capture.config_path, dir.filePath("tavelorium/cava_config.conf"));
    QVERIFY(QFileInfo(dir.filePath("tavelorium")).isDir());
    QCOMPARE(capture.program(), dir.filePath("app/cava/cava.exe"));
    QCOMPARE(capture.pid_file(), BaseAudioCapture::TEMP_PROCESS_PID_PATH());
    qunsetenv(platform_paths::CONFIG_HOME_VARIABLE);
    qunsetenv("TAVELORIUM_SRC_DIR");
}

void TestWinAudioCapture::run_reads_frames_from_standard_output() {
    FakeCava fake;
    fake.set_frames(FakeCava::uniform_frames({255, 0, 128}) + QByteArray(100, char(255)));
    WinAudioCapture capture(options_for(fake));
    CaptureRecorder recorder(capture);

    QVERIFY(capture.start());
    QVERIFY(recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!capture.is_alive());
    // The incomplete frame at the end is dropped.
    QCOMPARE(recorder.frame_texts(), (QStringList{"L100", "Z", "L50"}));
    QCOMPARE(recorder.statuses(),
             (QList<Status>{Status::CONNECTING, Status::ENABLED, Status::DISABLED}));

    const QList<QJsonObject> starts = fake.starts();
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0]["argv"].toVariant().toStringList(),
             (QStringList{"-p", fake.path("cava_config.conf")}));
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
    QFile config(fake.path("cava_config.conf"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), expected);
    QFile pid(fake.path("cava.pid"));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QCOMPARE(pid.readAll(), QByteArray::number(starts[0]["pid"].toInteger()));
}

void TestWinAudioCapture::stop_kills_the_child() {
    FakeCava fake;
    fake.set_frames(FakeCava::uniform_frames({255}));
    fake.set_interval_ms(16);
    fake.set_repeat(true);
    WinAudioCapture capture(options_for(fake));
    CaptureRecorder recorder(capture);

    QVERIFY(capture.start());
    QVERIFY(recorder.wait_for_frames(2));
    const qint64 pid = fake.starts()[0]["pid"].toInteger();
    capture.stop();
    QCOMPARE(recorder.statuses().last(), Status::DISABLED);
    QVERIFY(!FakeCava::process_exists(pid));
    // The configuration file stays for the next run.
    QVERIFY(QFile::exists(fake.path("cava_config.conf")));
}

void TestWinAudioCapture::missing_analyser_says_where_it_goes() {
    FakeCava fake;
    BaseAudioCapture::Options options = options_for(fake);
    options.program = fake.path("cava/cava.exe");
    WinAudioCapture capture(options);
    CaptureRecorder recorder(capture);

    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("Spectrum capture failed: cava is missing: put cava.exe in " +
                                    QDir::toNativeSeparators(fake.path("cava"))));
    QVERIFY(capture.start());
    QTRY_VERIFY(!capture.is_alive());
    QVERIFY(recorder.statuses().isEmpty());
    QVERIFY(fake.starts().isEmpty());
}

QTEST_GUILESS_MAIN(TestWinAudioCapture)
#include "tst_win_audio_capture.moc"
