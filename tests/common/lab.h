#pragma once

// Runs the real app and phone-sim on the hosts of the test lab (tests/netlab)
// and reads what they print, line by line.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace lab {

inline QString binary(const QString &name) {
    return QDir(qEnvironmentVariable("TAV_BINARY_ROOT")).filePath(QStringLiteral("bin/") + name);
}

inline QString source_path(const QString &relative) {
    return QDir(qEnvironmentVariable("TAV_SOURCE_ROOT")).filePath(relative);
}

inline QString host_ns(const char *which) {
    return qEnvironmentVariable(QByteArray(QByteArray("TAV_NETLAB_") + which + "_NS").constData());
}

inline QString host_ip(const char *which) {
    return qEnvironmentVariable(QByteArray(QByteArray("TAV_NETLAB_") + which + "_IP").constData());
}

inline bool in_lab() {
    return !host_ns("APP").isEmpty();
}

// A child process whose output is collected as lines (stdout and stderr merged
// unless asked otherwise).
class Process {
public:
    Process() { _process.setProcessChannelMode(QProcess::MergedChannels); }
    ~Process() { kill(); }

    // Starts `program` on the lab host `ns` (empty: this namespace).
    void start(const QString &ns, const QString &program, const QStringList &args,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
        _process.setProcessEnvironment(env);
        if (ns.isEmpty()) {
            _process.start(program, args);
        } else {
            _process.start(
                QStringLiteral("ip"),
                QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns, program} + args);
        }
        _process.waitForStarted(5000);
    }

    QProcess &process() { return _process; }

    QStringList lines() {
        _pump();
        return _lines;
    }

    // Lines matching `pattern` seen so far.
    QStringList matching(const QString &pattern) {
        const QRegularExpression re(pattern);
        QStringList out;
        for (const QString &line : lines()) {
            if (re.match(line).hasMatch())
                out << line;
        }
        return out;
    }

    // Waits until at least `count` lines match; returns them.
    QStringList wait_for(const QString &pattern, int count = 1, int timeout_ms = 5000) {
        QDeadlineTimer deadline(timeout_ms);
        QStringList found;
        while (true) {
            found = matching(pattern);
            if (found.size() >= count || deadline.hasExpired() ||
                _process.state() == QProcess::NotRunning)
                break;
            _process.waitForReadyRead(50);
        }
        _pump();
        return matching(pattern);
    }

    void write_line(const QString &line) {
        _process.write(line.toUtf8() + '\n');
        _process.waitForBytesWritten(1000);
    }

    void terminate() {
        if (_process.state() != QProcess::NotRunning)
            _process.terminate();
    }

    bool wait_finished(int timeout_ms) {
        const bool ok = _process.waitForFinished(timeout_ms);
        _pump();
        return ok;
    }

    void kill() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(3000);
        }
    }

private:
    void _pump() {
        _buffer += _process.readAll();
        qsizetype nl;
        while ((nl = _buffer.indexOf('\n')) >= 0) {
            _lines << QString::fromUtf8(_buffer.left(nl));
            _buffer.remove(0, nl + 1);
        }
    }

    QProcess _process;
    QByteArray _buffer;
    QStringList _lines;
};

// A private D-Bus session bus on a socket file, which (unlike an abstract
// socket) is reachable from every host of the lab.
class SessionBus {
public:
    SessionBus() {
        _address = QStringLiteral("unix:path=") + _dir.filePath(QStringLiteral("bus"));
        _daemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--address=") + _address});
        _daemon.waitForStarted(5000);
        for (int i = 0; i < 200 && !QFile::exists(_dir.filePath(QStringLiteral("bus"))); ++i)
            QTest::qWait(10);
    }
    ~SessionBus() {
        _daemon.kill();
        _daemon.waitForFinished(3000);
    }
    QString address() const { return _address; }

private:
    QTemporaryDir _dir;
    QString _address;
    QProcess _daemon;
};

// The bus every app started by a test talks to; created on first use.
inline SessionBus &session_bus() {
    static SessionBus bus;
    return bus;
}

// The environment the desktop app runs with in tests: its own configuration
// folder, the offscreen platform, a private session bus and the link's log
// switched on. Its runtime folder, where the single-instance guard lives, goes
// with the configuration folder: apps of tests that run at the same time
// never take each other for a second start.
inline QProcessEnvironment app_environment(const QString &config_home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session_bus().address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home);
    const QString runtime = QDir(config_home).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavelorium.*.info=true"));
    return env;
}

} // namespace lab
