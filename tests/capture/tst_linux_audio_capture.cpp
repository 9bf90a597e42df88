// A run's life with the named pipe: its files, the child, start and stop from
// any state, and every way a run can end early.
#include "capture/linux_audio_capture.h"
#include "fake_cava_run.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Status = AudioCaptureStatus;
using namespace std::chrono_literals;

// Drives a LinuxAudioCapture against a fake analyser in place of the real program and checks what
// the run leaves behind. In nearly every test a FakeCavaRun bundles three parts: the fake, told
// beforehand how to behave, the capture under test, and a recorder of the statuses, frames and
// problems it reports. A test sets up the fake first, calls start(), waits for a status or for
// is_alive() to turn false, then compares the records with the files and processes on the system.
// Setting up must come before start(), because the child acts on it as soon as it runs.
class TestLinuxAudioCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots one by one. A slot ending in _data is not a test itself: it
    // fills the rows for the slot of the same name without the suffix, which then runs once per
    // row.
    void run_writes_config_pid_file_and_pipe();
    void existing_pipe_is_reused();
    void files_live_in_the_runtime_folder();
    void foreign_file_at_pipe_path_is_refused_data();
    void foreign_file_at_pipe_path_is_refused();
    void refused_pid_file_ends_the_child_data();
    void refused_pid_file_ends_the_child();
    void start_while_running_starts_nothing();
    void stop_waits_for_the_reader_and_kills_the_child();
    void stop_with_nothing_running_returns();
    void analyser_exiting_ends_the_run_and_start_runs_again();
    void pipe_wait_ends_data();
    void pipe_wait_ends();
    void missing_program_leaves_connecting_and_start_retries();
    void early_end_is_logged_with_its_reason_data();
    void early_end_is_logged_with_its_reason();
    void silent_analyser_is_ended_and_says_so();
    // Helpers belong in the plain private section below, as a helper declared among the slots
    // could be taken for a test.
    void stop_and_start_from_two_threads();
    void child_gets_no_other_descriptors();

private:
    // Running or not yet reaped.
    static QList<qint64> children_of_this_process() {
        QList<qint64> children;
        const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            bool ok = false;
            const qint64 pid = entry.toLongLong(&ok);
            if (!ok)
                continue;
            // The program's name stands in parentheses in the second field and may itself hold
            // spaces or a closing parenthesis, so the split starts after the last one. From "42
            // (a) b) S 17 1" this leaves "S 17 1", where field 0 is the state and field 1 the
            // parent, 17.
            const QByteArray stat = read_file("/proc/" + entry + "/stat");
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            // A process that went away since the listing reads as empty text, which splits into a
            // single empty field; the size check passes over it.
            if (fields.size() > 1 && fields[1].toLongLong() == ::getpid())
                children.append(pid);
        }
        return children;
    }
    // Gives empty bytes both for an empty file and for one that cannot be opened, so a comparison
    // with empty bytes would not tell the two apart.
    static QByteArray read_file(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void TestLinuxAudioCapture::run_writes_config_pid_file_and_pipe() {
    FakeCavaRun<LinuxAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    // Hanging after its one frame, the analyser does not end the run itself, so the DISABLED
    // compared further down can only come from stop().
    run.fake.set_then("hang");

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::ENABLED));
    QVERIFY(run.recorder.wait_for_frames(1));

    const QList<QJsonObject> starts = run.fake.starts();
    QCOMPARE(starts.size(), 1);
    const QStringList argv = starts[0]["argv"].toVariant().toStringList();
    // The recorded arguments leave out the program's own name: the switch is at index 0 and the
    // configuration path at index 1.
    QCOMPARE(argv.size(), 2);
    QCOMPARE(argv[0], "-p");
    const QString config_path = argv[1];
    // Beside the pipe in the user's own folder, never in the shared /tmp.
    QCOMPARE(QFileInfo(config_path).absolutePath(),
             QFileInfo(run.fake.path("cava.fifo")).absolutePath());
    // Compared character for character with what the child read, including the first empty line,
    // the eight-space indents and the trailing spaces with no line feed. A change of white space
    // in the capture's template has to be made here too.
    const QString expected = "\n"
                             "        [general]\n"
                             "        bars = 128\n"
                             "        [output]\n"
                             "        method = raw\n"
                             "        raw_target = " +
                             run.fake.path("cava.fifo") +
                             "\n"
                             "        bit_format = 8bit\n"
                             "        [input]\n"
                             "        method = pulse\n"
                             "        ";
    QCOMPARE(starts[0]["config"].toString(), expected);
    // The file holds the bare decimal id, with no line feed after it.
    QCOMPARE(read_file(run.fake.path("cava.pid")), QByteArray::number(starts[0]["pid"].toInteger()));
    struct stat info {};
    // lstat does not follow links, so a link to a pipe would not pass for the pipe.
    QCOMPARE(::lstat(QFile::encodeName(run.fake.path("cava.fifo")).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));

    run.capture.stop();
    // The whole list is compared, so a status reported twice or out of order fails as well. The
    // configuration file belongs to one run and goes with it, while the pipe and the pid file stay
    // for later.
    QCOMPARE(run.recorder.statuses(),
             (QList<Status>{Status::CONNECTING, Status::ENABLED, Status::DISABLED}));
    QVERIFY2(!QFile::exists(config_path), "the run's configuration file outlived it");
    QVERIFY(QFile::exists(run.fake.path("cava.fifo")));
    QVERIFY(QFile::exists(run.fake.path("cava.pid")));
}

// A pipe that is already there must be used as it is. The inode number taken before and after the
// run shows that the path still leads to the same pipe and not to a new one put in its place.
void TestLinuxAudioCapture::existing_pipe_is_reused() {
    FakeCavaRun<LinuxAudioCapture> run;
    const QByteArray fifo = QFile::encodeName(run.fake.path("cava.fifo"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    struct stat before {};
    QCOMPARE(::lstat(fifo.constData(), &before), 0);
    run.fake.set_frames(FakeCava::uniform_frames({255}));

    QVERIFY(run.capture.start());
    // No stop() is needed: with nothing set to follow its single frame, the fake exits and the run
    // ends by itself.
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QCOMPARE(run.recorder.frame_texts(), QStringList{"L100"});
    struct stat after {};
    QCOMPARE(::lstat(fifo.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
}

void TestLinuxAudioCapture::files_live_in_the_runtime_folder() {
    // Not the shared /tmp: a pipe or pid file that another account made there
    // first would stop every capture of this user.
    QTemporaryDir runtime;
    // Mode 0700, which the XDG base directory specification requires of a runtime folder.
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Built only after the variable is changed, so that its default paths are worked out from the
    // temporary folder. No run is started; only the paths and the configuration text are looked
    // at.
    LinuxAudioCapture capture;
    QCOMPARE(capture.raw_target, runtime.filePath("cava.fifo"));
    QCOMPARE(capture.pid_file(), runtime.filePath("cava_process.pid"));
    QVERIFY(LinuxAudioCapture::config_text().contains(
        QFile::encodeName("raw_target = " + runtime.filePath("cava.fifo"))));
    // qgetenv gives a null array for a variable that was not set and an empty one for a variable
    // set to nothing. Testing for null puts back exactly the earlier state for the tests that
    // follow.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

void TestLinuxAudioCapture::foreign_file_at_pipe_path_is_refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("plain file") << "file";
    // The link leads to a proper pipe of this user, so it is the link itself that must be refused,
    // not what it leads to.
    QTest::newRow("link to a pipe") << "symlink";
    QTest::newRow("pipe of another user") << "foreign-fifo";
}

void TestLinuxAudioCapture::foreign_file_at_pipe_path_is_refused() {
    QFETCH(QString, kind);
    FakeCavaRun<LinuxAudioCapture> run;
    const QByteArray fifo = QFile::encodeName(run.fake.path("cava.fifo"));
    if (kind == "file") {
        QFile file(run.fake.path("cava.fifo"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == "symlink") {
        const QByteArray real = QFile::encodeName(run.fake.path("real.fifo"));
        QCOMPARE(::mkfifo(real.constData(), 0600), 0);
        QCOMPARE(::symlink(real.constData(), fifo.constData()), 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QCOMPARE(::mkfifo(fifo.constData(), 0666), 0);
        QCOMPARE(::chown(fifo.constData(), 65534, 65534), 0);
    }
    // The fake is ready to stream and then hang, so a run that wrongly accepted the path would
    // report ENABLED and stay alive instead of quietly passing.
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    run.fake.set_then("hang");

    // Qt Test also fails the test when an expected message never comes, so this line checks the
    // warning as well as keeping it out of the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a named pipe of this user"));
    QVERIFY(run.capture.start());
    QTRY_VERIFY(!run.capture.is_alive());
    // A run that fails while being set up reports CONNECTING and nothing more. Waiting for
    // DISABLED would therefore time out, which is why the wait above is on is_alive().
    QCOMPARE(run.recorder.statuses(), QList<Status>{Status::CONNECTING});
    QVERIFY(run.recorder.frames().isEmpty());
    // The pipe is checked before the analyser starts: none was told to write
    // into what was refused.
    QVERIFY(run.fake.starts().isEmpty());
    QVERIFY(!QFile::exists(run.fake.path("cava.pid")));
}

void TestLinuxAudioCapture::refused_pid_file_ends_the_child_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file of the user") << "symlink";
    QTest::newRow("pipe") << "fifo";
    QTest::newRow("file of another user") << "foreign";
    QTest::newRow("folder") << "folder";
}

// The pid file can only be written once the child exists and has an id, so a refusal at this step
// comes with a running analyser. The test checks that the child is ended and that whatever was at
// the path keeps its content.
void TestLinuxAudioCapture::refused_pid_file_ends_the_child() {
    QFETCH(QString, kind);
    FakeCavaRun<LinuxAudioCapture> run;
    const QString pid_path = run.fake.path("cava.pid");
    const QByteArray pid_name = QFile::encodeName(pid_path);
    const QByteArray precious = "the user's own words";
    if (kind == "symlink") {
        // The link's target holds known text: if the id were written through the link, that text
        // would be lost.
        QFile target(run.fake.path("precious.txt"));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(precious);
        target.close();
        QVERIFY(QFile::link(target.fileName(), pid_path));
    } else if (kind == "fifo") {
        // Opened the ordinary way, this would hold the run until a reader came.
        QCOMPARE(::mkfifo(pid_name.constData(), 0600), 0);
    } else if (kind == "foreign") {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QFile file(pid_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1");
        file.close();
        QCOMPARE(::chown(pid_name.constData(), 65534, 65534), 0);
    } else {
        QVERIFY(QDir().mkpath(pid_path));
    }
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    // The child would not leave by itself, so its absence later on means that the run ended it.
    run.fake.set_then("hang");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Spectrum capture failed: .*cava.pid"));
    QVERIFY(run.capture.start());
    QTRY_VERIFY(!run.capture.is_alive());
    QCOMPARE(run.recorder.statuses(), QList<Status>{Status::CONNECTING});
    // Started, then ended with the failed step, not left for the next stop.
    QCOMPARE(children_of_this_process(), QList<qint64>{});

    // The pipe and the folder have no content to compare; for them the warning, the status list
    // and the missing child are the whole check.
    if (kind == "symlink") {
        QCOMPARE(read_file(run.fake.path("precious.txt")), precious);
        QVERIFY(QFileInfo(pid_path).isSymLink());
    } else if (kind == "foreign") {
        QCOMPARE(read_file(pid_path), QByteArray("1"));
    }
}

void TestLinuxAudioCapture::start_while_running_starts_nothing() {
    FakeCavaRun<LinuxAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    run.fake.set_then("hang");

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::ENABLED));
    QVERIFY(run.capture.is_alive());
    // A refused start returns false and leaves the current run alone. It must not report
    // CONNECTING either, which the count after stop() confirms.
    QVERIFY(!run.capture.start());
    run.capture.stop();
    QCOMPARE(run.fake.starts().size(), 1);
    QCOMPARE(run.recorder.statuses().count(Status::CONNECTING), 1);
}

void TestLinuxAudioCapture::stop_waits_for_the_reader_and_kills_the_child() {
    FakeCavaRun<LinuxAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    // A frame every 16 ms, repeated without end, keeps the reader busy at the moment stop() is
    // called.
    run.fake.set_interval_ms(16);
    run.fake.set_repeat(true);

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for_frames(3));
    const qint64 pid = run.fake.starts()[0]["pid"].toInteger();
    QVERIFY(FakeCava::process_exists(pid));

    run.capture.stop();
    // Everything the run does has happened by the time stop returns.
    QCOMPARE(run.recorder.statuses().last(), Status::DISABLED);
    QVERIFY(!run.capture.is_alive());
    QVERIFY(!FakeCava::process_exists(pid));
    // At 16 ms a frame, a reader still at work would add about six frames during the 100 ms wait,
    // so an unchanged count shows that it has finished.
    const qsizetype frames = run.recorder.frames().size();
    QTest::qWait(100);
    QCOMPARE(run.recorder.frames().size(), frames);
}

// stop() must return at once before any start, also when called again, and must not report a
// DISABLED for a run that never was.
void TestLinuxAudioCapture::stop_with_nothing_running_returns() {
    FakeCavaRun<LinuxAudioCapture> run;
    run.capture.stop();
    run.capture.stop();
    QVERIFY(run.recorder.statuses().isEmpty());
    QVERIFY(run.fake.starts().isEmpty());
}

void TestLinuxAudioCapture::analyser_exiting_ends_the_run_and_start_runs_again() {
    FakeCavaRun<LinuxAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255, 0}));

    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    // DISABLED can be recorded while the run is still finishing, and start() returns false as long
    // as a run is alive. Without this wait the second start could be refused.
    QTRY_VERIFY(!run.capture.is_alive());

    QVERIFY(run.capture.start());
    // The recorder keeps the statuses of both runs, so the second run's end is the second
    // DISABLED; waiting for one would return at once.
    QVERIFY(run.recorder.wait_for(Status::DISABLED, 2));
    QTRY_VERIFY(!run.capture.is_alive());
    QCOMPARE(run.fake.starts().size(), 2);
    QCOMPARE(run.recorder.statuses(),
             (QList<Status>{Status::CONNECTING, Status::ENABLED, Status::DISABLED,
                            Status::CONNECTING, Status::ENABLED, Status::DISABLED}));
}

void TestLinuxAudioCapture::pipe_wait_ends_data() {
    QTest::addColumn<QByteArray>("before_open");
    QTest::addColumn<bool>("call_stop");
    QTest::newRow("stop while the analyser has not opened the pipe") << QByteArray("hang") << true;
    QTest::newRow("analyser exits before opening the pipe") << QByteArray("exit") << false;
}

// The run waits for a writer on its pipe that never comes. Both ways out must work: stop() from
// outside and the analyser's own exit.
void TestLinuxAudioCapture::pipe_wait_ends() {
    QFETCH(QByteArray, before_open);
    QFETCH(bool, call_stop);
    FakeCavaRun<LinuxAudioCapture> run;
    run.fake.set_before_open(before_open.constData());

    QVERIFY(run.capture.start());
    // The child is up once the fake has recorded its start; only then is there an id to read.
    QTRY_COMPARE(run.fake.starts().size(), 1);
    const qint64 pid = run.fake.starts()[0]["pid"].toInteger();
    if (call_stop) {
        // Gives the run time to reach the pipe; being alive afterwards shows that it waits there
        // and has not given up.
        QTest::qWait(100);
        QVERIFY(run.capture.is_alive());
        run.capture.stop();
    }
    QVERIFY(run.recorder.wait_for(Status::DISABLED, 1, 5s));
    QTRY_VERIFY(!run.capture.is_alive());
    // ENABLED is absent because no frame arrived, yet DISABLED is reported, unlike in a run that
    // fails before its analyser is under way.
    QCOMPARE(run.recorder.statuses(), (QList<Status>{Status::CONNECTING, Status::DISABLED}));
    QVERIFY(!FakeCava::process_exists(pid));
    // Only an end the analyser chose is a problem.
    QCOMPARE(run.recorder.problems().size(), call_stop ? 0 : 1);
}

void TestLinuxAudioCapture::missing_program_leaves_connecting_and_start_retries() {
    // The path is named but nothing is installed there yet, so starting the child fails.
    FakeCavaRun<LinuxAudioCapture> run(QStringLiteral("bin/cava"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot start .*bin/cava"));
    // start() still returns true: the missing program is found out during the run and told through
    // the warning and the problem, not through the return value.
    QVERIFY(run.capture.start());
    QTRY_VERIFY(!run.capture.is_alive());
    QCOMPARE(run.recorder.statuses(), QList<Status>{Status::CONNECTING});
    QVERIFY(!QFile::exists(run.fake.path("cava.pid")));
    // The window can say which program is missing and which package brings it.
    QCOMPARE(run.recorder.problems().size(), 1);
    const CaptureProblem missing = run.recorder.problems().first();
    QCOMPARE(missing.kind, CaptureProblem::NOT_INSTALLED);
    QCOMPARE(missing.program, QStringLiteral("cava"));
    QCOMPARE(missing.package, QStringLiteral("cava"));

    // Now it is there: the next start runs it.
    QVERIFY(run.fake.install(QStringLiteral("bin/cava")));
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QCOMPARE(run.recorder.frame_texts(), QStringList{"L100"});
    // The list still holds the first run's problem. The second comes from the analyser leaving by
    // itself after its frame, which counts as ENDED.
    QCOMPARE(run.recorder.problems().size(), 2);
    QCOMPARE(run.recorder.problems().last().kind, CaptureProblem::ENDED);
}

void TestLinuxAudioCapture::early_end_is_logged_with_its_reason_data() {
    QTest::addColumn<QByteArray>("before_open");
    QTest::addColumn<QByteArray>("say");
    // The text expected after the fixed start of the warning. The line feed in what the analyser
    // says becomes a space, so "no sound\nhere" is logged as "no sound here" on one line.
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("before opening its pipe")
        << QByteArray("exit") << QByteArray("no sound\nhere")
        << "cava exited with status 3 before opening its pipe; it said: no sound here"
        << int(CaptureProblem::ENDED) << "no sound here";
    QTest::newRow("while streaming")
        << QByteArray() << QByteArray("no sound\nhere")
        << "cava exited with status 3 while streaming; it said: no sound here"
        << int(CaptureProblem::ENDED) << "no sound here";
    // What cava 0.8 prints without a sound server.
    const QByteArray pulse = "Could not open pulseaudio mainloop to find default device name: "
                             "0\ncheck if pulseaudio is running";
    const QString pulse_said = QString::fromLatin1(pulse).replace(u'\n', u' ');
    // Logged just like the first row, with the same status and the same point of exit; only the
    // words differ, so the kind must be told from them.
    QTest::newRow("no sound server")
        << QByteArray("exit") << pulse
        << "cava exited with status 3 before opening its pipe; it said: " + pulse_said
        << int(CaptureProblem::NO_SOUND_SERVER) << pulse_said;
}

void TestLinuxAudioCapture::early_end_is_logged_with_its_reason() {
    QFETCH(QByteArray, before_open);
    QFETCH(QByteArray, say);
    QFETCH(QString, logged);
    // Under the real name, as the log names the program.
    FakeCavaRun<LinuxAudioCapture> run(QStringLiteral("bin/cava"));
    QVERIFY(run.fake.install(QStringLiteral("bin/cava")));
    // An empty value leaves the fake at its default of opening the pipe, so it exits after its
    // frame and the reason reads "while streaming".
    if (!before_open.isEmpty())
        run.fake.set_before_open(before_open.constData());
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    // With the window-title escape the real program prints first.
    run.fake.set_say(QByteArray("\x1b]0;cava\x07" + say).constData());
    run.fake.set_exit_status(3);

    // Given as a plain string, the message must match in full. The title escape printed ahead of
    // the words must therefore have been taken out.
    QTest::ignoreMessage(QtWarningMsg,
                         QString("Spectrum capture ended: " + logged).toUtf8().constData());
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!run.capture.is_alive());
    // Told before the run's last state, with the analyser's own words.
    QCOMPARE(run.recorder.problems().size(), 1);
    const CaptureProblem problem = run.recorder.problems().first();
    // QTEST compares with the current row's column of that name, which is why "kind" and "said"
    // are not fetched above.
    QTEST(int(problem.kind), "kind");
    QCOMPARE(problem.program, QStringLiteral("cava"));
    QCOMPARE(problem.exit_status, std::optional<int>(3));
    QTEST(problem.said, "said");
}

void TestLinuxAudioCapture::stop_and_start_from_two_threads() {
    // The GUI thread follows the link state while the phone's commands come
    // in on the listener thread; any interleaving must leave at most one
    // child, and a final stop must leave none.
    FakeCava fake;
    fake.set_frames(FakeCava::uniform_frames({255}));
    fake.set_interval_ms(16);
    fake.set_repeat(true);
    // Declared after the fake, so it is destroyed before the fake whose options it was built from.
    LinuxAudioCapture capture(fake.options());

    std::thread other([&] {
        for (int i = 0; i < 20; ++i) {
            capture.start();
            // The pauses here go 0, 7, 14 ms and those of the other loop 0, 5, 10, 15 ms. Cycles
            // of three and four steps keep shifting against each other, so the calls meet in many
            // different orders.
            std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 3)));
            capture.stop();
        }
    });
    for (int i = 0; i < 20; ++i) {
        capture.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (i % 4)));
        capture.start();
    }
    // The join has to come before the last stop(): otherwise the other thread could start a run
    // after it.
    other.join();
    capture.stop();
    QVERIFY(!capture.is_alive());
    // How many starts there were varies, since a start that meets a living run starts nothing.
    // Each child that was recorded must be gone.
    for (const QJsonObject &start : fake.starts())
        QVERIFY2(!FakeCava::process_exists(start["pid"].toInteger()),
                 "a child outlived the last stop");
}

void TestLinuxAudioCapture::child_gets_no_other_descriptors() {
    // A descriptor without close-on-exec, like a library might leave open:
    // in the child it could hold a port or keep a pipe from ending.
    int leaky[2];
    // pipe() leaves both ends open across exec, so a plain fork and exec would hand them to the
    // child.
    QCOMPARE(::pipe(leaky), 0);
    FakeCavaRun<LinuxAudioCapture> run;
    run.fake.set_frames(FakeCava::uniform_frames({255}));
    // The pair stays open until the run is over. Closed earlier, its numbers could be given to
    // files of the run itself, and the check below would then be about something else.
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    ::close(leaky[0]);
    ::close(leaky[1]);

    const QList<QJsonObject> starts = run.fake.starts();
    QCOMPARE(starts.size(), 1);
    const QVariantList fds = starts[0]["fds"].toArray().toVariantList();
    QVERIFY(!fds.contains(leaky[0]));
    QVERIFY(!fds.contains(leaky[1]));
    // The standard three must be open in the child. Finding them also shows that the list was
    // filled in, so the two checks above do not pass merely because it is empty.
    QVERIFY(fds.contains(0) && fds.contains(1) && fds.contains(2));
}

// An analyser that starts but never sends (cava 0.10's Windows input waiting
// for ever for its audio) is ended after the first-frame timeout, and the
// run says so instead of connecting for good.
void TestLinuxAudioCapture::silent_analyser_is_ended_and_says_so() {
    using namespace std::chrono_literals;
    FakeCavaRun<LinuxAudioCapture> run(QString(), [](BaseAudioCapture::Options &options) {
        // The expected warning below names the same 300 ms, so the two must be changed together.
        options.first_frame_timeout = 300ms;
    });
    // The fake hangs before it opens the pipe, so the time limit must also cover the wait for a
    // writer, not only the reading of frames.
    run.fake.set_before_open("hang");

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Spectrum capture ended: .* sent nothing for 300 ms "
                                            "and was ended"));
    QVERIFY(run.capture.start());
    QVERIFY(run.recorder.wait_for(Status::DISABLED));
    QTRY_VERIFY(!run.capture.is_alive());
    QCOMPARE(run.recorder.problems().size(), 1);
    const CaptureProblem problem = run.recorder.problems().first();
    QCOMPARE(problem.kind, CaptureProblem::NO_FRAMES);
    // There is no status to give, as the analyser did not exit by its own choice but was ended by
    // the run.
    QCOMPARE(problem.exit_status, std::nullopt);
    // value(0) gives an empty object if no start was recorded; its id then reads as 0 and the next
    // check fails, where indexing an empty list would be out of range.
    const qint64 pid = run.fake.starts().value(0)["pid"].toInteger();
    QVERIFY(pid > 0);
    QVERIFY(!FakeCava::process_exists(pid));
}

// Makes a QCoreApplication, which needs no display; the waiting macros process its events. The moc
// file is included afterwards because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestLinuxAudioCapture)
#include "tst_linux_audio_capture.moc"
