// At construction a capture ends an analyser that an earlier instance left
// running, found through the pid file, and nothing else.
#include "fake_cava.h"
#include "linux_audio_capture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class TestLeftoverProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction_ends_a_leftover_analyser_data();
    void construction_ends_a_leftover_analyser();
};

void TestLeftoverProcess::construction_ends_a_leftover_analyser_data() {
    QTest::addColumn<QString>("name");     // the running process's name
    QTest::addColumn<QString>("pid_text"); // pid file content; %1 is its id
    QTest::addColumn<bool>("terminated");
    QTest::newRow("an analyser") << "cava"
                                 << "%1" << true;
    QTest::newRow("white space around the id") << "cava"
                                               << "  %1\n"
                                               << true;
    QTest::newRow("another program under that id") << "cavalier"
                                                   << "%1" << false;
    QTest::newRow("not a number") << "cava"
                                  << "%1x" << false;
    QTest::newRow("an id with no process") << "cava"
                                           << "999999999" << false;
}

void TestLeftoverProcess::construction_ends_a_leftover_analyser() {
    QFETCH(QString, name);
    QFETCH(QString, pid_text);
    QFETCH(bool, terminated);

    // A long sleep that the system knows under `name`.
    QTemporaryDir dir;
    const QString sleep = QStandardPaths::findExecutable("sleep");
    QVERIFY(!sleep.isEmpty());
    QVERIFY(QFile::link(sleep, dir.filePath(name)));
    QProcess process;
    process.start(dir.filePath(name), {"30"});
    QVERIFY(process.waitForStarted());

    QFile pid_file(dir.filePath("cava.pid"));
    QVERIFY(pid_file.open(QIODevice::WriteOnly));
    const QString text = pid_text.contains("%1") ? pid_text.arg(process.processId()) : pid_text;
    pid_file.write(text.toLatin1());
    pid_file.close();

    BaseAudioCapture::Options options;
    options.pid_file = pid_file.fileName();
    LinuxAudioCapture capture(options);

    QCOMPARE(process.waitForFinished(terminated ? 5000 : 300), terminated);
    if (terminated) {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    } else {
        process.kill();
        process.waitForFinished();
    }
    // The file stays where it is.
    QVERIFY(pid_file.exists());
}

QTEST_GUILESS_MAIN(TestLeftoverProcess)
#include "tst_leftover_process.moc"
