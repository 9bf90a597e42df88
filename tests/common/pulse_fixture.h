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
// so children started from here find it; destruction ends it all. Or, with
// start_pipewire, the same served by PipeWire with its session manager and
// its PulseAudio service, as Debian 13's desktops have it.
class PulseFixture {
public:
    static constexpr char SINK[] = "tav_null_sink";

    PulseFixture() {
        for (QProcess *process : {&_server, &_player, &_pipewire, &_session})
            process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    ~PulseFixture() {
        stop_tone();
        // The PulseAudio service first, PipeWire itself last.
        for (QProcess *process : {&_server, &_session, &_pipewire}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
        for (const auto &[name, value] : _saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    // Empty on success, else why PipeWire could not be had: pipewire, then
    // wireplumber, then pipewire-pulse, whose socket clients are sent to.
    QString start_pipewire() {
        for (const char *tool : {"pipewire", "wireplumber", "pipewire-pulse", "pactl", "paplay", "sox"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        }
        const QString runtime = _private_folders();
        const QString socket = runtime + QStringLiteral("/pulse/native");
        set_env("PULSE_SERVER", QStringLiteral("unix:") + socket);
        const std::pair<QProcess *, QString> parts[] = {{&_pipewire, QStringLiteral("pipewire")},
                                                        {&_session, QStringLiteral("wireplumber")},
                                                        {&_server, QStringLiteral("pipewire-pulse")}};
        for (const auto &[process, program] : parts) {
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start(program, {});
            if (!process->waitForStarted())
                return QStringLiteral("%1 did not start").arg(program);
        }
        return _null_sink_as_default();
    }

    // Empty on success, else why the server could not be had. Open to other
    // users, the server's socket lies in a folder every account can reach and
    // takes clients without the owner's cookie.
    QString start(bool open_to_other_users = false) {
        for (const char *tool : {"pulseaudio", "pactl", "paplay", "sox"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        }
        const QString runtime = _private_folders();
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
        return _null_sink_as_default(false);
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
    // A runtime folder and a home of this fixture's own, for the server and
    // its clients.
    QString _private_folders() {
        const QString runtime = _dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(_dir.filePath(QStringLiteral("home")));
        set_env("XDG_RUNTIME_DIR", runtime);
        set_env("HOME", _dir.filePath(QStringLiteral("home")));
        return runtime;
    }

    // Waits for the server to answer, then makes the null sink the default
    // one, loading it first where the server was not started with it.
    QString _null_sink_as_default(bool load = true) {
        // Up to 30 s: PipeWire's session manager takes its time on a busy
        // machine before the PulseAudio service takes modules.
        for (int i = 0; i < 300; ++i) {
            for (QProcess *process : {&_pipewire, &_session, &_server}) {
                // (Only the ones started: a program is named when it starts.)
                if (!process->program().isEmpty() && process->state() == QProcess::NotRunning)
                    return QStringLiteral("%1 ended at once").arg(process->program());
            }
            if (load && QProcess::execute(QStringLiteral("pactl"),
                                          {QStringLiteral("load-module"),
                                           QStringLiteral("module-null-sink"),
                                           QStringLiteral("sink_name=") + QLatin1String(SINK)}) == 0)
                load = false;
            if (!load && QProcess::execute(QStringLiteral("pactl"),
                                           {QStringLiteral("set-default-sink"), QLatin1String(SINK)}) == 0)
                return {};
            QThread::msleep(100);
        }
        return load ? QStringLiteral("the sound server took no null sink")
                    : QStringLiteral("the null sink did not become the default sink");
    }

    void set_env(const char *name, const QString &value) {
        _saved.append({name, qgetenv(name)});
        if (!qEnvironmentVariableIsSet(name))
            _saved.last().second = QByteArray();
        qputenv(name, QFile::encodeName(value));
    }

    QTemporaryDir _dir;
    QProcess _server; // pulseaudio, or pipewire-pulse
    QProcess _player;
    QProcess _pipewire;
    QProcess _session;
    QList<std::pair<const char *, QByteArray>> _saved;
};
