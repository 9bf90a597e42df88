#pragma once

// Real media players for tests: tagged audio files made with ffmpeg and mpv
// instances that publish themselves on the session bus through mpv-mpris.

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

namespace mpv_tools {

// Debian installs the script under /usr/lib/mpv-mpris and links it into
// /etc/mpv/scripts; --no-config skips the latter, so it is loaded by path.
inline QString mpris_script() {
    QStringList candidates{QStringLiteral("/usr/lib/mpv-mpris/mpris.so"),
                           QStringLiteral("/etc/mpv/scripts/mpris.so")};
    for (const QFileInfo &arch : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs))
        candidates << arch.filePath() + QStringLiteral("/mpv-mpris/mpris.so");
    for (const QString &path : candidates) {
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// Whether mpv, mpv-mpris, ffmpeg and playerctl are all installed.
inline bool tools_present() {
    for (const char *tool : {"mpv", "ffmpeg", "playerctl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return !mpris_script().isEmpty();
}

// A sine tone of `seconds` with title and artist tags.
inline bool make_track(const QString &path, const QString &title, const QString &artist,
                       int seconds = 60) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-metadata",
                  QStringLiteral("title=") + title, "-metadata", QStringLiteral("artist=") + artist,
                  path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

// A small PNG; mpv-mpris offers "cover.png" beside a track as its art.
inline bool make_cover(const QString &path, const QString &color = QStringLiteral("red")) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("color=c=%1:s=96x96:d=1").arg(color), "-frames:v", "1", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

// A 512-pixel cover that looks like artwork (a violet-to-pink diagonal with a
// faint ripple) and whose middle has a known colour, ARTWORK_MIDDLE (red,
// green, blue), so a test can tell it on screen from the placeholder.
inline constexpr int ARTWORK_MIDDLE[3] = {200, 60, 180};
inline bool make_artwork_cover(const QString &path) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("color=c=black:s=512x512,format=rgb24,"
                                 "geq=r='160+80*(X+Y)/1024':g='60+20*sin(X/9)*sin(Y/9)':"
                                 "b='240-120*(X+Y)/1024'"),
                  "-frames:v", "1", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

inline QProcessEnvironment bus_environment(const QString &bus_address) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!bus_address.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_address);
    return env;
}

// Runs playerctl with `args`; its standard output.
inline QString playerctl(const QStringList &args, const QString &bus_address = {}) {
    QProcess p;
    p.setProcessEnvironment(bus_environment(bus_address));
    p.start(QStringLiteral("playerctl"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Every player's bus instance name with its playback status and title.
struct PlayerState {
    QString status;
    QString title;
};
inline QMap<QString, PlayerState> player_states(const QString &bus_address = {}) {
    QMap<QString, PlayerState> out;
    const QString text =
        playerctl({"-a", "metadata", "--format", "{{playerInstance}}\t{{status}}\t{{xesam:title}}"},
                  bus_address);
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() >= 3)
            out[f[0]] = {f[1], f[2]};
    }
    return out;
}

// One mpv instance, looping its playlist, without video or sound output.
class Mpv {
public:
    ~Mpv() { stop(); }

    // Starts playing `files` and waits until its MPRIS name is on the bus,
    // playing the first title. Returns false when that did not happen.
    bool start(const QStringList &files, const QString &first_title,
               const QString &bus_address = {}) {
        const QMap<QString, PlayerState> before = player_states(bus_address);
        _process.setProcessEnvironment(bus_environment(bus_address));
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.setStandardOutputFile(QProcess::nullDevice());
        _process.start(
            QStringLiteral("mpv"),
            QStringList{QStringLiteral("--no-config"), QStringLiteral("--script=") + mpris_script(),
                        QStringLiteral("--no-video"), QStringLiteral("--ao=null"),
                        QStringLiteral("--idle=yes"), QStringLiteral("--loop-playlist=inf"),
                        QStringLiteral("--no-terminal")} +
                files);
        if (!_process.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const QMap<QString, PlayerState> now = player_states(bus_address);
            for (auto it = now.begin(); it != now.end(); ++it) {
                if (!before.contains(it.key()) && it->title == first_title &&
                    it->status == QLatin1String("Playing")) {
                    instance = it.key();
                    return true;
                }
            }
            QTest::qWait(100);
        }
        return false;
    }

    void stop() {
        if (_process.state() != QProcess::NotRunning) {
            _process.terminate();
            if (!_process.waitForFinished(5000)) {
                _process.kill();
                _process.waitForFinished(3000);
            }
        }
    }

    qint64 pid() const { return _process.processId(); }

    QString instance; // the bus instance name, e.g. "mpv" or "mpv.instance123"

private:
    QProcess _process;
};

} // namespace mpv_tools
