#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

// A private PulseAudio server whose default sink is a null sink, and a 1 kHz
// tone played into it. The server's folders and the variables that lead
// clients (the spectrum analyser among them) to it are set for this process,
// so children started from here find it; destruction ends it all.
class PulseFixture {
public:
    static constexpr char SINK[] = "tav_null_sink";

    PulseFixture() {
        for (QProcess *process : {&_server, &_player})
            process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    ~PulseFixture() {
        stop_tone();
        if (_server.state() != QProcess::NotRunning) {
            _server.terminate();
            if (!_server.waitForFinished(5000)) {
                _server.kill();
                _server.waitForFinished();
            }
        }
        for (const auto &[name, value] : _saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    // Empty on success, else why the server could not be had. Open to other
    // users, the server's socket lies in a folder every account can reach and
    // takes clients without the owner's cookie.
    QString start(bool open_to_other_users = false) {
        for (const char *tool : {"pulseaudio", "pactl", "paplay", "sox"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        }
        const QString runtime = _dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(_dir.filePath(QStringLiteral("home")));
        set_env("XDG_RUNTIME_DIR", runtime);
        set_env("HOME", _dir.filePath(QStringLiteral("home")));
        QString socket = runtime + QStringLiteral("/pulse/native");
        QString protocol = QStringLiteral("--load=module-native-protocol-unix");
        if (open_to_other_users) {
            const QString shared = _dir.filePath(QStringLiteral("shared"));
            QDir().mkpath(shared);
            const auto reachable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ExeGroup | QFile::ExeOther;
            QFile::setPermissions(_dir.path(), reachable);
            QFile::setPermissions(shared, reachable);
            socket = shared + QStringLiteral("/native");
            protocol += QStringLiteral(" auth-anonymous=1 socket=") + socket;
        }
        set_env("PULSE_SERVER", QStringLiteral("unix:") + socket);

        // In the foreground, as our child, and told to end with us: a test
        // that dies half-way leaves no sound server behind.
        _server.setProcessChannelMode(QProcess::ForwardedChannels);
        _server.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("-n"), protocol,
                       QStringLiteral("--load=module-null-sink sink_name=") + QLatin1String(SINK)});
        if (!_server.waitForStarted())
            return QStringLiteral("pulseaudio did not start");
        for (int i = 0; i < 50; ++i) {
            if (_server.state() == QProcess::NotRunning)
                return QStringLiteral("pulseaudio ended at once");
            if (QProcess::execute(QStringLiteral("pactl"),
                                  {QStringLiteral("set-default-sink"), QLatin1String(SINK)}) == 0)
                return {};
            QThread::msleep(100);
        }
        return QStringLiteral("the null sink did not become the default sink");
    }

    // Plays a 1 kHz sine into the default sink until stop_tone.
    bool play_tone() {
        const QString wav = _dir.filePath(QStringLiteral("tone.wav"));
        if (!QFile::exists(wav) &&
            QProcess::execute(QStringLiteral("sox"),
                              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                               QStringLiteral("-c"), QStringLiteral("2"), wav,
                               QStringLiteral("synth"), QStringLiteral("120"),
                               QStringLiteral("sine"), QStringLiteral("1000"),
                               QStringLiteral("vol"), QStringLiteral("0.5")}) != 0)
            return false;
        _player.start(QStringLiteral("paplay"), {wav});
        return _player.waitForStarted();
    }

    void stop_tone() {
        if (_player.state() != QProcess::NotRunning) {
            _player.kill();
            _player.waitForFinished();
        }
    }

private:
    void set_env(const char *name, const QString &value) {
        _saved.append({name, qgetenv(name)});
        if (!qEnvironmentVariableIsSet(name))
            _saved.last().second = QByteArray();
        qputenv(name, QFile::encodeName(value));
    }

    QTemporaryDir _dir;
    QProcess _server;
    QProcess _player;
    QList<std::pair<const char *, QByteArray>> _saved;
};
