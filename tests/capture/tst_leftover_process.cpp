// The first start of a capture ends an analyser that an earlier instance left
// running, found through the pid file, and nothing else: not at construction
// (a second start of the app builds its capture before it learns that it is
// the second), not at later starts, and never through a pid file that is not
// a plain file of this user.
//
// The leftover starts with SIGTERM blocked, so a termination request stays
// pending where /proc shows it: whether one was sent is then known at once,
// without waiting to see whether the process goes away.
#include "fake_cava_run.h"
#include "capture/linux_audio_capture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using Status = AudioCaptureStatus;

namespace {

QByteArray proc_status_field(qint64 pid, const QByteArray &field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// A SIGTERM sent to the process and not yet acted on.
bool termination_pending(qint64 pid) {
    bool ok = false;
    const qulonglong pending = proc_status_field(pid, "ShdPnd").toULongLong(&ok, 16);
    return ok && (pending & (1ULL << (SIGTERM - 1)));
}

// A process that the system knows under `name`, deaf to SIGTERM, with no
// parent of ours unless `orphan` is false.
class Leftover {
public:
    Leftover(const QString &name, bool orphan) {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        QVERIFY(!sleep.isEmpty());
        QVERIFY(QFile::link(sleep, _dir.filePath(name)));
        // The child inherits the mask of the thread that starts it.
        sigset_t term, saved;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &term, &saved);
        start(name, orphan);
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        QTRY_VERIFY(blocks_termination());
    }
    ~Leftover() {
        ::kill(pid_t(pid), SIGKILL);
        _process.waitForFinished();
    }
    qint64 pid = 0;

private:
    bool blocks_termination() const {
        bool ok = false;
        const qulonglong blocked = proc_status_field(pid, "SigBlk").toULongLong(&ok, 16);
        return ok && (blocked & (1ULL << (SIGTERM - 1)));
    }
    void start(const QString &name, bool orphan) {
        if (orphan) {
            QVERIFY(QProcess::startDetached(_dir.filePath(name), {"60"}, QString(), &pid));
        } else {
            _process.start(_dir.filePath(name), {"60"});
            QVERIFY(_process.waitForStarted());
            pid = _process.processId();
        }
    }

    QTemporaryDir _dir;
    QProcess _process;
};

void write_file(const QString &path, const QByteArray &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The fake analyser under the real one's name, which the step looks for.
const QString CAVA = QStringLiteral("bin/cava");

} // namespace

class TestLeftoverProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void first_start_ends_a_leftover_analyser_data();
    void first_start_ends_a_leftover_analyser();
    void later_starts_leave_it();
};

void TestLeftoverProcess::first_start_ends_a_leftover_analyser_data() {
    QTest::addColumn<QString>("name");     // the running process's name
    QTest::addColumn<QString>("pid_text"); // pid file content; %1 is its id
    QTest::addColumn<QString>("kind");     // what the pid file is
    QTest::addColumn<bool>("orphan");      // false: a child of this very program
    QTest::addColumn<bool>("terminated");
    QTest::newRow("an analyser") << "cava"
                                 << "%1"
                                 << "file" << true << true;
    QTest::newRow("white space around the id") << "cava"
                                               << "  %1\n"
                                               << "file" << true << true;
    QTest::newRow("another program under that id") << "cavalier"
                                                   << "%1"
                                                   << "file" << true << false;
    QTest::newRow("not a number") << "cava"
                                  << "%1x"
                                  << "file" << true << false;
    QTest::newRow("an id with no process") << "cava"
                                           << "999999999"
                                           << "file" << true << false;
    // A second start of the app must leave the running instance's analyser.
    QTest::newRow("run by a running copy of the program") << "cava"
                                                          << "%1"
                                                          << "file" << false << false;
    // Another account could otherwise name any process of this user.
    QTest::newRow("a link to a file naming it") << "cava"
                                                << "%1"
                                                << "link" << true << false;
    QTest::newRow("a file of another user") << "cava"
                                            << "%1"
                                            << "foreign" << true << false;
    QTest::newRow("a pipe") << "cava"
                            << "%1"
                            << "fifo" << true << false;
}

void TestLeftoverProcess::first_start_ends_a_leftover_analyser() {
    QFETCH(QString, name);
    QFETCH(QString, pid_text);
    QFETCH(QString, kind);
    QFETCH(bool, orphan);
    QFETCH(bool, terminated);
    if (kind == "foreign" && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");

    Leftover leftover(name, orphan);
    FakeCava fake;
    const QString pid_path = fake.path("cava.pid");
    const QByteArray text =
        (pid_text.contains("%1") ? pid_text.arg(leftover.pid) : pid_text).toLatin1();
    if (kind == "link") {
        write_file(fake.path("elsewhere"), text);
        QVERIFY(QFile::link(fake.path("elsewhere"), pid_path));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(pid_path).constData(), 0600), 0);
    } else {
        write_file(pid_path, text);
        if (kind == "foreign")
            QCOMPARE(::chown(QFile::encodeName(pid_path).constData(), 65534, 65534), 0);
    }

    fake.set_frames(FakeCava::uniform_frames({255}));
    QVERIFY(fake.install(CAVA));
    LinuxAudioCapture capture(fake.options(CAVA));
    QVERIFY(!termination_pending(leftover.pid));

    CaptureRecorder recorder(capture);
    if (kind != "file")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cava.pid"));
    QVERIFY(capture.start());
    // The step comes before anything else of the run.
    QVERIFY(recorder.wait_for(kind == "file" ? Status::DISABLED : Status::CONNECTING));
    QTRY_VERIFY(!capture.is_alive());
    QCOMPARE(termination_pending(leftover.pid), terminated);
    // A file that names it stays where it is; anything else is left alone.
    QVERIFY(QFileInfo::exists(pid_path) || QFileInfo(pid_path).isSymLink());
}

void TestLeftoverProcess::later_starts_leave_it() {
    FakeCavaRun<LinuxAudioCapture> run(CAVA);
    QVERIFY(run.fake.install(CAVA));
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!run.capture.is_alive());

    // Something named like the analyser now sits under the recorded id.
    Leftover leftover("cava", true);
    write_file(run.fake.path("cava.pid"), QByteArray::number(leftover.pid));
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED, 2));
    QTRY_VERIFY(!run.capture.is_alive());
    QVERIFY(!termination_pending(leftover.pid));
}

QTEST_GUILESS_MAIN(TestLeftoverProcess)
#include "tst_leftover_process.moc"
