#pragma once

// Runs fake_mpris_player.py: an MPRIS player of the test's own on the session
// bus that can be told to hang, fail or quit at a chosen moment.

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

class FakePlayer {
public:
    ~FakePlayer() { stop(); }

    // Starts the player as org.mpris.MediaPlayer2.<name> and waits until it
    // owns the name.
    bool start(const QString &name, const QStringList &options = {},
               const QString &bus_address = {}) {
        if (!bus_address.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_address);
            _process.setProcessEnvironment(env);
        }
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(QStringLiteral(TAV_SYSTEM_PYTHON),
                       QStringList{QStringLiteral(TAV_FAKE_PLAYER), name} + options);
        return _process.waitForStarted(5000) && wait_for(QStringLiteral("^READY$"));
    }

    void tell(const QString &command) {
        _process.write((command + u'\n').toUtf8());
        _process.waitForBytesWritten(1000);
    }

    // The lines it printed so far.
    QStringList lines() {
        _buffer += QString::fromUtf8(_process.readAllStandardOutput());
        return _buffer.split(u'\n', Qt::SkipEmptyParts);
    }

    qsizetype count(const QString &pattern) {
        return lines().filter(QRegularExpression(pattern)).size();
    }

    // Waits until `n` lines match (the player may also have ended meanwhile).
    bool wait_for(const QString &pattern, qsizetype n = 1, int timeout_ms = 10000) {
        QDeadlineTimer deadline(timeout_ms);
        while (count(pattern) < n && !deadline.hasExpired())
            QTest::qWait(20);
        return count(pattern) >= n;
    }

    bool running() const { return _process.state() != QProcess::NotRunning; }

    void stop() {
        if (_process.state() == QProcess::NotRunning)
            return;
        _process.kill();
        _process.waitForFinished(5000);
    }

private:
    QProcess _process;
    QString _buffer;
};
