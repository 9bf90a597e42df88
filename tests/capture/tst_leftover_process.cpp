// The first start of a capture ends an analyser that an earlier instance left
// running, found through the pid file, and nothing else: not at construction
// (a second start of the app builds its capture before it learns that it is
// the second), not at later starts, and never through a pid file that is not
// a plain file of this user.
//
// On Linux the leftover starts with SIGTERM blocked, so a termination request
// stays pending where /proc shows it: whether one was sent is then known at
// once, without waiting to see whether the process goes away. On Windows the
// request is TerminateProcess, which nothing can hold back: the leftover (the
// fake analyser, hanging) is simply gone.
#include "capture/audio_capture.h"
#include "fake_cava_run.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

using Status = AudioCaptureStatus;

namespace {

#ifndef Q_OS_WIN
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
#endif

// Whether the process was asked to end: a SIGTERM sent to it and not yet
// acted on (Linux), or the process gone (Windows).
bool termination_seen(qint64 pid) {
#ifdef Q_OS_WIN
    return !FakeCava::process_exists(pid);
#else
    bool ok = false;
    const qulonglong pending = proc_status_field(pid, "ShdPnd").toULongLong(&ok, 16);
    return ok && (pending & (1ULL << (SIGTERM - 1)));
#endif
}

// A process that the system knows under `name`, deaf to SIGTERM (Linux), with
// no parent of ours unless `orphan` is false.
class Leftover {
public:
    Leftover(const QString &name, bool orphan) {
#ifdef Q_OS_WIN
        // The fake analyser under that name, hanging before it writes a frame.
        const QString program = _dir.filePath(name + QStringLiteral(".exe"));
        QVERIFY(QFile::copy(FakeCava::program(), program));
        const QString config = _dir.filePath(QStringLiteral("config"));
        write(config, "raw_target = /dev/stdout\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &key : env.keys()) {
            if (key.startsWith(QStringLiteral("FAKE_CAVA_")))
                env.remove(key);
        }
        env.insert(QStringLiteral("FAKE_CAVA_BEFORE_OPEN"), QStringLiteral("hang"));
        _process.setProcessEnvironment(env);
        _process.setProgram(program);
        _process.setArguments({QStringLiteral("-p"), config});
        if (orphan) {
            QVERIFY(_process.startDetached(&pid));
        } else {
            _process.start();
            QVERIFY(_process.waitForStarted());
            pid = _process.processId();
        }
        QTRY_VERIFY(FakeCava::process_exists(pid));
#else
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
#endif
    }
    ~Leftover() {
#ifdef Q_OS_WIN
        if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(pid))) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
#else
        ::kill(pid_t(pid), SIGKILL);
#endif
        _process.waitForFinished();
    }
    qint64 pid = 0;

    static void write(const QString &path, const QByteArray &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
#ifndef Q_OS_WIN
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
#endif

    QTemporaryDir _dir;
    QProcess _process;
};

void write_file(const QString &path, const QByteArray &text) {
    Leftover::write(path, text);
}

// The fake analyser under the real one's name, which the step looks for.
#ifdef Q_OS_WIN
const QString CAVA = QStringLiteral("bin/cava.exe");
#else
const QString CAVA = QStringLiteral("bin/cava");
#endif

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
#ifdef Q_OS_WIN
    if (kind != "file")
        QSKIP("links, pipes and files of another user at the pid file's path are POSIX cases");
    if (!orphan)
        QSKIP("Windows does not look at the parent: a second instance never reaches this step");
#else
    if (kind == "foreign" && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
#endif

    Leftover leftover(name, orphan);
    FakeCava fake;
    const QString pid_path = fake.path("cava.pid");
    const QByteArray text =
        (pid_text.contains("%1") ? pid_text.arg(leftover.pid) : pid_text).toLatin1();
    if (kind == "link") {
        write_file(fake.path("elsewhere"), text);
        QVERIFY(QFile::link(fake.path("elsewhere"), pid_path));
    } else {
#ifndef Q_OS_WIN
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(pid_path).constData(), 0600), 0);
        } else {
            write_file(pid_path, text);
            if (kind == "foreign")
                QCOMPARE(::chown(QFile::encodeName(pid_path).constData(), 65534, 65534), 0);
        }
#else
        write_file(pid_path, text);
#endif
    }

    fake.set_frames(FakeCava::uniform_frames({255}));
    QVERIFY(fake.install(CAVA));
    AudioCapture capture(fake.options(CAVA));
    QVERIFY(!termination_seen(leftover.pid));

    CaptureRecorder recorder(capture);
    if (kind != "file")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cava.pid"));
    QVERIFY(capture.start());
    // The step comes before anything else of the run.
    QVERIFY(recorder.wait_for(kind == "file" ? Status::DISABLED : Status::CONNECTING));
    QTRY_VERIFY(!capture.is_alive());
    if (terminated)
        QTRY_VERIFY(termination_seen(leftover.pid));
    else
        QVERIFY(!termination_seen(leftover.pid));
    // A file that names it stays where it is; anything else is left alone.
    QVERIFY(QFileInfo::exists(pid_path) || QFileInfo(pid_path).isSymLink());
}

void TestLeftoverProcess::later_starts_leave_it() {
    FakeCavaRun<AudioCapture> run(CAVA);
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
    QVERIFY(!termination_seen(leftover.pid));
}

QTEST_GUILESS_MAIN(TestLeftoverProcess)
#include "tst_leftover_process.moc"
