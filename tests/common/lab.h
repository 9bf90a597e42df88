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
    // Asked to end first, so the program removes what it made (its temporary
    // files, its child processes); killed only when it does not.
    ~Process() {
        terminate();
        if (_process.state() != QProcess::NotRunning && !_process.waitForFinished(5000))
            kill();
    }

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

    // Lines matching `pattern` seen so far, from line number `from` on.
    QStringList matching(const QString &pattern, qsizetype from = 0) {
        const QRegularExpression re(pattern);
        QStringList out;
        for (const QString &line : lines().mid(from)) {
            if (re.match(line).hasMatch())
                out << line;
        }
        return out;
    }

    // Waits until at least `count` lines from line number `from` on match;
    // returns them. The event loop runs meanwhile, so an application object
    // in this very process goes on working while the test waits.
    QStringList wait_for(const QString &pattern, int count = 1, int timeout_ms = 5000,
                         qsizetype from = 0) {
        QDeadlineTimer deadline(timeout_ms);
        while (matching(pattern, from).size() < count && !deadline.hasExpired() &&
               _process.state() != QProcess::NotRunning)
            QTest::qWait(20);
        _pump();
        return matching(pattern, from);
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

// Starts tools/phone-sim on the lab's phone host (its once-a-second summary
// on standard error is left unread); true once it listens.
inline bool start_phone(Process &phone, const QStringList &args = {}) {
    phone.process().setProcessChannelMode(QProcess::SeparateChannels);
    phone.start(host_ns("PHONE"), binary(QStringLiteral("phone-sim")), args);
    return !phone.wait_for(QStringLiteral("^LISTENING"), 1, 10000).isEmpty();
}

// The datagram type of one of phone-sim's "RECV ip:port TYPE len=..." lines;
// empty for any other line.
inline QString received_type(const QString &line) {
    const QStringList parts = line.split(u' ');
    return parts.size() > 2 && parts[0] == QLatin1String("RECV") ? parts[2] : QString();
}

// The band values of a received VISUALIZER line ("... bands=1,2,3").
inline QList<int> bands(const QString &line) {
    QList<int> values;
    const qsizetype at = line.indexOf(QLatin1String(" bands="));
    if (at < 0)
        return values;
    const QString list = line.mid(at + 7).section(u' ', 0, 0);
    for (const QString &v : list.split(u','))
        values.append(v.toInt());
    return values;
}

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
    qint64 pid() const { return _daemon.processId(); }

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

// Starts the application on the lab's app host with its configuration in
// `config_home`; true once its link is searching.
inline bool start_app(Process &app, const QString &config_home) {
    app.start(host_ns("APP"), binary(QStringLiteral("tavelorium-connect")), {},
              app_environment(config_home));
    return !app.wait_for(QStringLiteral("tavelorium.link: status 1")).isEmpty();
}

} // namespace lab
