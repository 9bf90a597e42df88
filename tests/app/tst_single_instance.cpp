// The single-instance guard with real local sockets, and the real application
// binary as the second (and first) start.

#include "app/single_instance.h"
#include "prefs/platform_paths.h"
#include "shell_support.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#ifndef TAV_SECOND_START_LIMIT_MS
#define TAV_SECOND_START_LIMIT_MS 1000
#endif

namespace {

// Connects from another thread (the guard blocks the GUI thread while it
// reads) and writes the chunks with a short pause between them.
void send_from_thread(const QString &name, const QList<QByteArray> &chunks) {
    std::atomic<bool> done{false};
    std::thread client([&name, &chunks, &done] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(1000)) {
            for (const QByteArray &chunk : chunks) {
                socket.write(chunk);
                socket.waitForBytesWritten(1000);
                QThread::msleep(30);
            }
            socket.disconnectFromServer();
        }
        done = true;
    });
    // Meanwhile the guard takes the connection on this thread.
    const QDeadlineTimer deadline(3000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
}

QProcessEnvironment app_environment(const QString &config_home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(platform_paths::CONFIG_HOME_VARIABLE), config_home);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavelorium.app.info=true"));
    // A Windows program without a console logs to the debugger otherwise.
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    return env;
}

// Whether a guard listens under the name: its socket file (Unix), or a pipe
// that takes a connection (Windows, where pipes have no file to look at).
bool guard_listens() {
#ifdef Q_OS_WIN
    QLocalSocket probe;
    probe.connectToServer(SingleInstance::server_name());
    return probe.waitForConnected(1000);
#else
    return QFileInfo::exists(SingleInstance::server_name());
#endif
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _runtime;
    QTemporaryDir _config;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_runtime.isValid());
        QVERIFY(_config.isValid());
        // The guard's socket goes into the runtime folder; a private one keeps
        // this test apart from anything else on the machine.
        QFile::setPermissions(_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", _runtime.path().toUtf8());
#ifdef Q_OS_WIN
        // Pipe names are machine-wide, qualified by the user's name: a name
        // of this run's own keeps it apart from every other start of the app
        // (tst_start_at_login's among them), as the private runtime folder
        // does on Unix.
        qputenv("USERNAME", "tav-test-" + QByteArray::number(QCoreApplication::applicationPid()));
        QCOMPARE(SingleInstance::server_name(),
                 QStringLiteral("tavelorium-connect-") + qEnvironmentVariable("USERNAME"));
#else
        QCOMPARE(SingleInstance::server_name(),
                 QDir(_runtime.path()).filePath(QStringLiteral("tavelorium-connect")));
#endif
    }

    void first_start_listens_privately() {
        SingleInstance first;
        QVERIFY(!first.is_running);
        QVERIFY(first.server);
        QVERIFY(first.server->isListening());
        QVERIFY(guard_listens());

#ifdef Q_OS_WIN
        QSKIP("the owner-only socket file is the Unix form; a pipe's access list is not "
              "checked under wine");
#else
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(SingleInstance::server_name()).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_uid, ::getuid());
        // Nobody but the owner may connect.
        QCOMPARE(info.st_mode & 077, 0u);
#endif
    }

    void second_start_of_the_app_activates_the_first() {
        SingleInstance first;
        QVERIFY(first.server && first.server->isListening());
        QSignalSpy activated(&first, &SingleInstance::activateRequested);

        // The real program, with auto-connect on (the default): its link is
        // running when the guard sends it away.
        QProcess second;
        second.setProcessEnvironment(app_environment(_config.path()));
        second.setProcessChannelMode(QProcess::MergedChannels);
        QSignalSpy finished(&second, &QProcess::finished);
        QElapsedTimer clock;
        clock.start();
        second.start(shell::app_binary(), {});
        QVERIFY2(second.waitForStarted(5000), qPrintable(second.errorString()));
        QVERIFY2(finished.wait(TAV_SECOND_START_LIMIT_MS + 4000), second.readAll().constData());
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(elapsed < TAV_SECOND_START_LIMIT_MS,
                 qPrintable(QStringLiteral("second start took %1 ms").arg(elapsed)));

        QTRY_COMPARE(activated.count(), 1);
        QTest::qWait(300);
        QCOMPARE(activated.count(), 1);
    }

    void client_message_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("activations");
        QTest::newRow("activate") << QList<QByteArray>{"activate"} << 1;
        QTest::newRow("activate in pieces") << QList<QByteArray>{"act", "ivate"} << 1;
        QTest::newRow("hello") << QList<QByteArray>{"hello"} << 0;
        QTest::newRow("nothing") << QList<QByteArray>{} << 0;
        QTest::newRow("empty write") << QList<QByteArray>{""} << 0;
        QTest::newRow("trailing newline") << QList<QByteArray>{"activate\n"} << 0;
        QTest::newRow("longer word") << QList<QByteArray>{"activated"} << 0;
        QTest::newRow("upper case") << QList<QByteArray>{"ACTIVATE"} << 0;
        QTest::newRow("not utf-8") << QList<QByteArray>{"\xff\xfe\xfd"} << 0;
    }

    void client_message() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, activations);

        SingleInstance first;
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        send_from_thread(SingleInstance::server_name(), chunks);
        QTest::qWait(300);
        QCOMPARE(activated.count(), activations);

        // The server still serves the next start.
        send_from_thread(SingleInstance::server_name(), {"activate"});
        QTRY_COMPARE(activated.count(), activations + 1);
    }

    // Clients that connect and send nothing, all at once (a program gone
    // wrong, or one that means harm): each is closed after its own limit, and
    // meanwhile a real second start is served, and the GUI thread is free.
    void silent_clients_hold_nothing() {
        SingleInstance first;
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        // Server side, each connection the guard holds open when activated.
        int open_at_activation = -1;
        connect(&first, &SingleInstance::activateRequested, this, [&] {
            open_at_activation = 0;
            for (QLocalSocket *held : first.server->findChildren<QLocalSocket *>())
                open_at_activation += held->state() == QLocalSocket::ConnectedState;
        });
        constexpr int SILENT = 20;
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < SILENT; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(SingleInstance::server_name());
            QVERIFY(silent.back()->waitForConnected(1000));
        }
        QLocalSocket second;
        second.connectToServer(SingleInstance::server_name());
        QVERIFY(second.waitForConnected(1000));
        // Delivered while the wait below serves the guard: under wine a pipe
        // takes a write only as the other end reads it.
        second.write(SingleInstance::MESSAGE);

        QVERIFY(activated.wait(5000));
        QCOMPARE(activated.count(), 1);
        // Blocking reads would have spent a limit on each silent one first.
        QVERIFY2(open_at_activation >= SILENT, qPrintable(QString::number(open_at_activation)));
        // Each is closed in the end.
        for (const auto &socket : silent)
            QTRY_COMPARE(socket->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(activated.count(), 1);
    }

    void stale_socket_file_does_not_block_the_next_start() {
#ifdef Q_OS_WIN
        QSKIP("a named pipe goes with its process: a crash leaves no file behind");
#else
        // What a crashed instance leaves behind: a socket file nobody listens on.
        const QByteArray path = QFile::encodeName(SingleInstance::server_name());
        {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
        }
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));

        SingleInstance next;
        QVERIFY(!next.is_running);
        QVERIFY(next.server && next.server->isListening());
        QSignalSpy activated(&next, &SingleInstance::activateRequested);
        send_from_thread(SingleInstance::server_name(), {"activate"});
        QTRY_COMPARE(activated.count(), 1);
#endif
    }

    void later_instance_reports_running() {
        SingleInstance first;
        QVERIFY(!first.is_running);
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        // The later instance is another process in real use: here another
        // thread, while this one serves the guard (under wine a pipe takes a
        // write only as the other end reads it).
        std::atomic<bool> done{false};
        bool running = false;
        bool has_server = true;
        std::thread later([&] {
            SingleInstance second;
            running = second.is_running;
            has_server = second.server != nullptr;
            done = true;
        });
        QTRY_VERIFY(done.load());
        later.join();
        QVERIFY(running);
        QVERIFY(!has_server);
        QTRY_COMPARE(activated.count(), 1);
    }

    void two_app_processes() {
        // The first start's main wiring takes the activation to the
        // application object, which logs it.
        QTemporaryDir config;
        QProcess first;
        first.setProcessEnvironment(app_environment(config.path()));
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(shell::app_binary(), {});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(guard_listens(), 10000);

        QProcess second;
        second.setProcessEnvironment(app_environment(config.path()));
        second.start(shell::app_binary(), {});
        QVERIFY(second.waitForFinished(TAV_SECOND_START_LIMIT_MS + 4000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT((log += first.readAll()).contains("activation requested"), 5000);
        QCOMPARE(first.state(), QProcess::Running);

#ifdef Q_OS_WIN
        // A program with no window of its own has nothing to close: the pipe
        // goes with the process, however it ends.
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        log += first.readAll();
        QCOMPARE(log.count("activation requested"), 1);
        SingleInstance next;
        QVERIFY(!next.is_running);
#else
        first.terminate();
        QVERIFY(first.waitForFinished(5000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        log += first.readAll();
        QCOMPARE(log.count("activation requested"), 1);
        // A clean exit removes the socket file.
        QVERIFY(!QFileInfo::exists(SingleInstance::server_name()));
#endif
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
