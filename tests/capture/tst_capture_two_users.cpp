// Two accounts on one machine: after the capture ran as root, it still works
// for an ordinary user (nobody here). Each has its own runtime folder, and
// both run the real cava listening to one PulseAudio null sink playing a
// tone. Before the spectrum's files were per user, root's pipe and pid file
// in the shared /tmp made every later capture of the other account fail.
#include "pulse_fixture.h"
#include "qprocess_under_tsan.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

struct ProbeResult {
    int exit_code = -1;
    QMap<QString, QString> values; // what the probe printed
    QString errors;
};

// A copy of `file` in `folder`, which every account can reach; empty on failure.
QString reachable_copy(const QString &file, const QString &folder) {
    const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
    QFile::remove(copy);
    if (!QFile::copy(file, copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther))
        return {};
    return copy;
}

// The sanitizers read the suppression files their options name, and end the
// program when they cannot: those go along into `folder` too.
QString copy_suppressions(QProcessEnvironment &env, const QString &folder) {
    static const QRegularExpression named(QStringLiteral("(^|[: ])suppressions=([^: ]+)"));
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString variable = QString::fromLatin1(name);
        QString options = env.value(variable);
        const QRegularExpressionMatch match = named.match(options);
        if (!match.hasMatch())
            continue;
        const QString copy = reachable_copy(match.captured(2), folder);
        if (copy.isEmpty())
            return QStringLiteral("cannot copy ") + match.captured(2);
        options.replace(match.capturedStart(2), match.capturedLength(2), copy);
        env.insert(variable, options);
    }
    return {};
}

// Runs `program` with `env`, as `uid` when one is given.
ProbeResult run_probe(const QString &program, const QProcessEnvironment &env,
                      std::optional<uid_t> uid) {
    QProcess probe;
    probe.setProcessEnvironment(env);
    if (uid) {
        probe.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NOGROUP) != 0 || ::setuid(NOBODY) != 0)
                ::_exit(126);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
    }
    probe.start(program, {});
    ProbeResult result;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
    }
    result.exit_code = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            result.values[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    result.errors = QString::fromLocal8Bit(probe.readAllStandardError());
    if (probe.error() == QProcess::FailedToStart)
        result.errors += probe.errorString();
    return result;
}

std::optional<uid_t> owner(const QString &path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_uid;
}

} // namespace

class TestCaptureTwoUsers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void user_after_root();

private:
    std::unique_ptr<PulseFixture> _pulse;
    QTemporaryDir _dir;
};

void TestCaptureTwoUsers::initTestCase() {
    if (::geteuid() != 0)
        QSKIP("runs the capture as two accounts (root and nobody), so it needs root");
    if (QStandardPaths::findExecutable("cava").isEmpty())
        QSKIP("cava is not installed");
    if (::access(TAV_CAPTURE_PROBE, X_OK) != 0)
        QFAIL("the probe is not built");
    _pulse = std::make_unique<PulseFixture>();
    const QString problem = _pulse->start(true);
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QVERIFY(_pulse->play_tone());
}

void TestCaptureTwoUsers::user_after_root() {
    // Root's runtime folder is the one the fixture set for this process.
    const QProcessEnvironment root_env = QProcessEnvironment::systemEnvironment();
    const QString root_runtime = root_env.value("XDG_RUNTIME_DIR");
    const ProbeResult as_root =
        run_probe(QStringLiteral(TAV_CAPTURE_PROBE), root_env, std::nullopt);
    QVERIFY2(as_root.exit_code == 0, qPrintable(as_root.errors));
    QCOMPARE(as_root.values["raw_target"], QDir(root_runtime).filePath("cava.fifo"));
    QCOMPARE(as_root.values["pid_file"], QDir(root_runtime).filePath("cava_process.pid"));
    // Root's files stay behind, as after any run.
    QCOMPARE(owner(as_root.values["raw_target"]), std::optional<uid_t>(0));
    QCOMPARE(owner(as_root.values["pid_file"]), std::optional<uid_t>(0));

    // The other account: a runtime folder of its own, the same sound server.
    const QString runtime = _dir.filePath("nobody-run");
    QVERIFY(QDir().mkpath(runtime));
    QCOMPARE(::chown(QFile::encodeName(runtime).constData(), NOBODY, NOGROUP), 0);
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::setPermissions(_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeGroup |
                                                   QFile::ExeOther));
    QProcessEnvironment env = root_env;
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("HOME", runtime);
    env.remove("XDG_CONFIG_HOME");
    // The build folder may be out of nobody's reach (a clone in root's home,
    // mode 0700): it runs a copy of the probe from a folder it can enter,
    // which goes with this test's temporary folder.
    const QString programs = _dir.filePath("nobody-bin");
    QVERIFY(QDir().mkpath(programs));
    QVERIFY(QFile::setPermissions(programs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther));
    const QString probe = reachable_copy(QStringLiteral(TAV_CAPTURE_PROBE), programs);
    QVERIFY(!probe.isEmpty());
    const QString copied = copy_suppressions(env, programs);
    QVERIFY2(copied.isEmpty(), qPrintable(copied));
    const ProbeResult as_nobody = run_probe(probe, env, NOBODY);
    QVERIFY2(as_nobody.exit_code == 0,
             qPrintable(QString("exit %1, statuses %2: %3")
                            .arg(as_nobody.exit_code)
                            .arg(as_nobody.values["statuses"], as_nobody.errors)));
    QVERIFY(as_nobody.values["sound_frames"].toInt() >= 10);
    QCOMPARE(as_nobody.values["raw_target"], QDir(runtime).filePath("cava.fifo"));
    QCOMPARE(as_nobody.values["pid_file"], QDir(runtime).filePath("cava_process.pid"));
    QCOMPARE(owner(as_nobody.values["raw_target"]), std::optional<uid_t>(NOBODY));
    QCOMPARE(owner(as_nobody.values["pid_file"]), std::optional<uid_t>(NOBODY));
    // Root's files were not touched.
    QCOMPARE(owner(as_root.values["pid_file"]), std::optional<uid_t>(0));
}

QTEST_GUILESS_MAIN(TestCaptureTwoUsers)
#include "tst_capture_two_users.moc"
