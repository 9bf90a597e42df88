// At construction a capture ends an analyser that an earlier instance left
// running, found through the pid file, and nothing else.
#include "fake_cava.h"
#include "capture/linux_audio_capture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

// Alive, and not a zombie waiting for its parent.
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return !line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

} // namespace

class TestLeftoverProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction_ends_a_leftover_analyser_data();
    void construction_ends_a_leftover_analyser();
};

void TestLeftoverProcess::construction_ends_a_leftover_analyser_data() {
    QTest::addColumn<QString>("name");     // the running process's name
    QTest::addColumn<QString>("pid_text"); // pid file content; %1 is its id
    QTest::addColumn<bool>("orphan");      // false: a child of this very program
    QTest::addColumn<bool>("terminated");
    QTest::newRow("an analyser") << "cava"
                                 << "%1" << true << true;
    QTest::newRow("white space around the id") << "cava"
                                               << "  %1\n"
                                               << true << true;
    QTest::newRow("another program under that id") << "cavalier"
                                                   << "%1" << true << false;
    QTest::newRow("not a number") << "cava"
                                  << "%1x" << true << false;
    QTest::newRow("an id with no process") << "cava"
                                           << "999999999" << true << false;
    // A second start of the app must leave the running instance's analyser.
    QTest::newRow("run by a running copy of the program") << "cava"
                                                          << "%1" << false << false;
}

void TestLeftoverProcess::construction_ends_a_leftover_analyser() {
    QFETCH(QString, name);
    QFETCH(QString, pid_text);
    QFETCH(bool, orphan);
    QFETCH(bool, terminated);

    // A long sleep that the system knows under `name`.
    QTemporaryDir dir;
    const QString sleep = QStandardPaths::findExecutable("sleep");
    QVERIFY(!sleep.isEmpty());
    QVERIFY(QFile::link(sleep, dir.filePath(name)));
    // A leftover has lost its parent; a detached start gives it the same fate.
    QProcess process;
    qint64 pid = 0;
    if (orphan) {
        QVERIFY(QProcess::startDetached(dir.filePath(name), {"30"}, QString(), &pid));
    } else {
        process.start(dir.filePath(name), {"30"});
        QVERIFY(process.waitForStarted());
        pid = process.processId();
    }

    QFile pid_file(dir.filePath("cava.pid"));
    QVERIFY(pid_file.open(QIODevice::WriteOnly));
    const QString text = pid_text.contains("%1") ? pid_text.arg(pid) : pid_text;
    pid_file.write(text.toLatin1());
    pid_file.close();

    BaseAudioCapture::Options options;
    options.pid_file = pid_file.fileName();
    LinuxAudioCapture capture(options);

    if (terminated) {
        QTRY_VERIFY_WITH_TIMEOUT(!running(pid), 5000);
    } else {
        QTest::qWait(300);
        QVERIFY(running(pid));
    }
    ::kill(pid_t(pid), SIGKILL);
    process.waitForFinished();
    // The file stays where it is.
    QVERIFY(pid_file.exists());
}

QTEST_GUILESS_MAIN(TestLeftoverProcess)
#include "tst_leftover_process.moc"
