// The program's own command line: questions and mistakes are answered before
// anything is created, and Qt's options still reach Qt.

#include "app/command_line.h"
#include "shell_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using OptStatus = std::optional<int>;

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
                                        << "tavelorium-connect: Unknown option 'bogus'.";
    }
    void program_answers_without_starting() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit_status);
        QFETCH(QString, stdout_start);
        QFETCH(QString, stderr_start);

        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Starting the application for real would fail without a display.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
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
        QDir().mkpath(home.filePath("run"));
        QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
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
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        // The tray's preference is left as it was.
        QFile stored(home.filePath("config/tavelorium/prefs.ini"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!stored.readAll().contains("show_tray"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
