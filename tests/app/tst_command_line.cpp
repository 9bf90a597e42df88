// The program's own command line: questions and mistakes are answered before
// anything is created, and Qt's options still reach Qt.

#include "app/command_line.h"
#include "prefs/platform_paths.h"
#include "shell_support.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using OptStatus = std::optional<int>;

namespace {

// UDP datagrams this network namespace has sent so far.
qint64 udp_datagrams_sent() {
    QFile snmp("/proc/net/snmp");
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    QStringList names;
    for (const QByteArray &line : snmp.readAll().split('\n')) {
        if (!line.startsWith("Udp: "))
            continue;
        const QStringList fields = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
        if (names.isEmpty()) {
            names = fields;
            continue;
        }
        const qsizetype column = names.indexOf("OutDatagrams");
        return column > 0 && column < fields.size() ? fields[column].toLongLong() : -1;
    }
    return -1;
}

bool run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The program's name as its messages give it.
#ifdef Q_OS_WIN
const QString PROGRAM_NAME = QStringLiteral("tavelorium-connect.exe");
#else
const QString PROGRAM_NAME = QStringLiteral("tavelorium-connect");
#endif

// The program's configuration and runtime folders in `home`.
QProcessEnvironment private_folders_environment(const QTemporaryDir &home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(platform_paths::CONFIG_HOME_VARIABLE), home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
#ifdef Q_OS_WIN
    // The single-instance pipe's name comes from the user's: one of this
    // run's own keeps the program apart from the suite's other starts of it.
    env.insert("USERNAME", "tav-command-line-" + QString::number(QCoreApplication::applicationPid()));
#endif
    return env;
}

// A program that starts for real: offscreen, its configuration and runtime
// folders in `home`, Qt's logging rules its own.
QProcessEnvironment started_program_environment(const QTemporaryDir &home) {
    QDir().mkpath(home.filePath("run"));
    QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
    QProcessEnvironment env = private_folders_environment(home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("QT_LOGGING_RULES");
#ifdef Q_OS_WIN
    // A Windows program without a console logs to the debugger otherwise.
    env.insert("QT_FORCE_STDERR_LOGGING", "1");
#endif
    return env;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<OptStatus>("exit_status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");

        QTest::newRow("nothing") << QStringList{} << OptStatus{} << ""
                                 << "";
        QTest::newRow("help") << QStringList{"--help"} << OptStatus(0)
                              << "Usage: tavelorium-connect [options]"
                              << "";
        QTest::newRow("short help")
            << QStringList{"-h"} << OptStatus(0) << "Usage: tavelorium-connect [options]"
            << "";
        QTest::newRow("version") << QStringList{"--version"} << OptStatus(0)
                                 << "Tavelorium Connect " TAV_VERSION "\n"
                                 << "";
        QTest::newRow("short version")
            << QStringList{"-v"} << OptStatus(0) << "Tavelorium Connect " TAV_VERSION "\n"
            << "";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << OptStatus(2) << ""
            << "tavelorium-connect: Unknown option 'bogus'.\n"
               "Try 'tavelorium-connect --help' for more information.\n";
        QTest::newRow("unknown option after a good one")
            << QStringList{"-platform", "offscreen", "--bogus"} << OptStatus(2) << ""
            << "Unknown option 'bogus'";
        QTest::newRow("an argument it does not take")
            << QStringList{"song.mp3"} << OptStatus(2) << ""
            << "Unexpected argument 'song.mp3'";
        QTest::newRow("background") << QStringList{"--background"} << OptStatus{} << ""
                                    << "";
        QTest::newRow("verbose") << QStringList{"--verbose"} << OptStatus{} << ""
                                 << "";
        QTest::newRow("verbose in the background")
            << QStringList{"--background", "--verbose"} << OptStatus{} << ""
            << "";
        QTest::newRow("Qt's options pass") << QStringList{"-platform", "offscreen", "-style=fusion",
                                                          "--reverse", "-session",  "1234_5"}
                                           << OptStatus{} << ""
                                           << "";
        QTest::newRow("the X display's options pass")
            << QStringList{"-display", ":1", "-name", "tav", "-visual", "33"} << OptStatus{} << ""
            << "";
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(OptStatus, exit_status);
        QFETCH(QString, output);
        QFETCH(QString, error);

        const CommandLine line =
            CommandLine::parse(QStringList{"/usr/bin/tavelorium-connect"} + arguments);
        QCOMPARE(line.exit_status, exit_status);
        QCOMPARE(line.background, arguments.contains(QStringLiteral("--background")));
        QCOMPARE(line.verbose, arguments.contains(QStringLiteral("--verbose")));
        if (output.isEmpty())
            QCOMPARE(line.output, QString());
        else
            QVERIFY2(line.output.contains(output), qPrintable(line.output));
        if (error.isEmpty())
            QCOMPARE(line.error, QString());
        else
            QVERIFY2(line.error.contains(error), qPrintable(line.error));
    }

    void help_lists_the_program_options_only() {
        const QString text = CommandLine::parse({"tavelorium-connect", "--help"}).output;
        QVERIFY(text.contains("--version"));
        QVERIFY(text.contains("--background"));
        QVERIFY(text.contains("--verbose"));
        QVERIFY2(!text.contains("platform"), qPrintable(text));
        QVERIFY2(!text.contains("<executable_name>"), qPrintable(text));
    }

    // The real program, with no display and a configuration folder of its own:
    // it answers and ends, and leaves nothing behind.
    void program_answers_without_starting_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit_status");
        QTest::addColumn<QString>("stdout_start");
        QTest::addColumn<QString>("stderr_start");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: tavelorium-connect"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Tavelorium Connect "
                                 << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << PROGRAM_NAME + ": Unknown option 'bogus'.";
    }
    void program_answers_without_starting() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit_status);
        QFETCH(QString, stdout_start);
        QFETCH(QString, stderr_start);

        QTemporaryDir home;
        QProcessEnvironment env = private_folders_environment(home);
        // Starting the application for real would fail without a display.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(shell::app_binary(), arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exit_status);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(stdout_start.isEmpty() ? out.isEmpty() : out.startsWith(stdout_start),
                 qPrintable(out));
        QVERIFY2(stderr_start.isEmpty() ? err.isEmpty() : err.startsWith(stderr_start),
                 qPrintable(err));
        // No preferences file, no runtime folder: nothing was created.
        QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{});
    }

    // As the login starts it: the offscreen platform has no tray, so the main
    // window waits minimised, and the link searches (here on loopback only).
    void program_starts_in_the_background() {
        QTemporaryDir home;
        QProcessEnvironment env = started_program_environment(home);
        env.insert("QT_LOGGING_RULES", "tavelorium.*.info=true");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(shell::app_binary(), {"--background"});
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromLocal8Bit(program.readAll()),
                                  out.contains("started in the background, minimised: no tray") &&
                                      out.contains("tavelorium.link: status 1")),
                                 30000);
        QCOMPARE(program.state(), QProcess::Running);
#ifdef Q_OS_WIN
        // Offscreen it has no window that a close request could reach.
        program.kill();
        QVERIFY(program.waitForFinished(10000));
#else
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
#endif
        // The tray's preference is left as it was.
        QFile stored(home.filePath("config/tavelorium/prefs.ini"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!stored.readAll().contains("show_tray"));
    }

    // --verbose promises standard error, also to a Windows program with no
    // console of its own, whose Qt would log to the debugger.
    void verbose_log_reaches_standard_error() {
        QTemporaryDir home;
        QProcessEnvironment env = started_program_environment(home);
        env.remove("QT_FORCE_STDERR_LOGGING");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(shell::app_binary(), {"--background", "--verbose"});
        QString err;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (err += QString::fromLocal8Bit(program.readAllStandardError()),
             err.contains("tavelorium.app: assets")),
            qPrintable(err), 30000);
#ifdef Q_OS_WIN
        program.kill();
#else
        program.terminate();
#endif
        QVERIFY(program.waitForFinished(10000));
    }

    // The link's debug line for a network without a default route: the hello
    // to 255.255.255.255 cannot leave, the one to the network's own broadcast
    // address can. That needs such a network, made here as a veth pair in the
    // test's private namespace; never where a real network card is.
    void program_logs_debug_lines_only_with_verbose_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logging_rules");
        QTest::addColumn<bool>("debug_shown");
        QTest::newRow("verbose") << QStringList{"--background", "--verbose"} << "" << true;
        QTest::newRow("without") << QStringList{"--background"} << "" << false;
        QTest::newRow("info lines alone from the environment")
            << QStringList{"--background"} << "tavelorium.*.info=true" << false;
        QTest::newRow("the environment quietens one category")
            << QStringList{"--background", "--verbose"} << "tavelorium.link.debug=false" << false;
    }
    void program_logs_debug_lines_only_with_verbose() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logging_rules);
        QFETCH(bool, debug_shown);

#ifdef Q_OS_WIN
        QSKIP("makes a veth pair in its network namespace and counts /proc/net/snmp's datagrams");
#endif
        for (const QNetworkInterface &card : QNetworkInterface::allInterfaces()) {
            if (!card.flags().testFlag(QNetworkInterface::IsLoopBack))
                QSKIP("needs a private network namespace with loopback alone (tests/netlab/isolated)");
        }
        QVERIFY(run("ip", {"link", "add", "tavverbose0", "type", "veth", "peer", "name",
                           "tavverbose1"}));
        const auto remove_pair = qScopeGuard([] { run("ip", {"link", "del", "tavverbose0"}); });
        QVERIFY(run("ip", {"addr", "add", "10.233.41.1/24", "brd", "+", "dev", "tavverbose0"}));
        QVERIFY(run("ip", {"link", "set", "tavverbose0", "up"}));
        QVERIFY(run("ip", {"link", "set", "tavverbose1", "up"}));

        QTemporaryDir home;
        QProcessEnvironment env = started_program_environment(home);
        if (!logging_rules.isEmpty())
            env.insert("QT_LOGGING_RULES", logging_rules);
        const qint64 sent_before = udp_datagrams_sent();
        QVERIFY(sent_before >= 0);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(shell::app_binary(), arguments);
        // Two hellos to 10.233.41.255 mean the first search pass, which
        // writes its debug line before it listens, is over.
        QTRY_VERIFY_WITH_TIMEOUT(udp_datagrams_sent() >= sent_before + 2, 30000);
        QString out;
        const QString debug_line = "tavelorium.link: hello to 255.255.255.255 not sent";
        if (debug_shown)
            QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromLocal8Bit(program.readAll()),
                                      out.contains(debug_line)),
                                     10000);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        out += QString::fromLocal8Bit(program.readAll());
        QVERIFY2(out.contains(debug_line) == debug_shown, qPrintable(out));
        // --verbose shows the info lines as well.
        if (debug_shown)
            QVERIFY2(out.contains("tavelorium.app: assets"), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
