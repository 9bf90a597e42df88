/*
 * Runs the phone simulator inside a network namespace, sends it commands on standard input and
 * keeps each line it prints with its arrival time. Lines are only collected while Qt handles the
 * process's events, which the polling wait takes care of, so no lock is needed. A test usually
 * notes the line count, sends a command, then waits for a matching line from that index on.
 */
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

// tools/phone-sim on the lab's phone host, seen through its output lines.
class PhoneSimProcess {
public:
    struct Line {
        qint64 at_ms; // when this test read it, on its own clock
        QString text;
    };

    PhoneSimProcess() {
        // Started here so that now_ms() and every at_ms count from the same moment.
        _clock.start();
        QObject::connect(&_process, &QProcess::readyReadStandardOutput, [this] { _read(); });
    }
    ~PhoneSimProcess() {
        if (_process.state() != QProcess::NotRunning) {
            // Done while _lines still exists, because output arriving during the wait still runs
            // _read().
            _process.kill();
            _process.waitForFinished();
        }
    }

    bool start() {
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"),
                                              qEnvironmentVariable("TAV_NETLAB_PHONE_NS"),
                                              QStringLiteral(TAV_PHONE_SIM)});
        // A started process is not yet ready, so this also waits for its LISTENING line. Index 0
        // is a success, hence the comparison with -1 excluded.
        return _process.waitForStarted() && wait_for(QStringLiteral("LISTENING"), 10000) >= 0;
    }

    void send(const QString &command) { _process.write((command + QLatin1Char('\n')).toUtf8()); }

    qint64 now_ms() const { return _clock.elapsed(); }
    qsizetype line_count() const { return _lines.size(); }
    // The list grows during waits, so keep an index across them, not a reference to an element.
    const QList<Line> &lines() const { return _lines; }

    // Index of the first line from `from` on that starts with `prefix` (after
    // "RECV ip:port " for received datagrams), or -1 after `timeout_ms`.
    qsizetype wait_for(const QString &prefix, int timeout_ms, qsizetype from = 0) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            for (qsizetype i = from; i < _lines.size(); ++i) {
                if (matches(_lines[i].text, prefix))
                    return i;
            }
            // Checked after the scan, so even a timeout of 0 finds a line that is already there.
            if (timer.elapsed() > timeout_ms)
                return -1;
            // Runs the event loop; with a plain sleep _read() would not be called and no new line
            // would show up.
            QTest::qWait(20);
        }
    }

    // The datagram type of a RECV line, else empty.
    static QString received_type(const QString &text) {
        const QStringList parts = text.split(QLatin1Char(' '));
        return parts.size() > 2 && parts[0] == QLatin1String("RECV") ? parts[2] : QString();
    }

    static bool matches(const QString &text, const QString &prefix) {
        if (text.startsWith(prefix))
            return true;
        const QString type = received_type(text);
        // Compares from the third word on, so a prefix may reach past the type into the fields
        // after it.
        return !type.isEmpty() && text.section(QLatin1Char(' '), 2).startsWith(prefix);
    }

    // The band values of a VISUALIZER line.
    static QList<int> bands(const QString &text) {
        QList<int> values;
        const qsizetype at = text.indexOf(QLatin1String(" bands="));
        if (at < 0)
            return values;
        // 7 is the length of " bands=". The list ends at the next space: " bands=3,7 x" gives 3
        // and 7.
        const QString list = text.mid(at + 7).section(QLatin1Char(' '), 0, 0);
        for (const QString &v : list.split(QLatin1Char(',')))
            values.append(v.toInt());
        return values;
    }

private:
    void _read() {
        // One signal may bring several lines, or part of one; a part stays buffered until its line
        // feed arrives.
        while (_process.canReadLine()) {
            const QString text = QString::fromUtf8(_process.readLine()).trimmed();
            _lines.append({_clock.elapsed(), text});
        }
    }

    QProcess _process;
    QElapsedTimer _clock;
    QList<Line> _lines;
};
