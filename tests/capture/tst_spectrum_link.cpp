// The spectrum from the real analyser to a phone on another host: the
// application paired with tools/phone-sim in the network lab, PulseAudio
// playing a 1 kHz tone into a null sink. Runs on the lab's app host with a
// private /tmp (tests/netlab/on-app-host) under its own session bus.
#include "app/app.h"
#include "app_support.h"
#include "lab.h"
#include "pulse_fixture.h"
#include "qprocess_under_tsan.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// The analyser mirrors the right channel into the upper half; a loud tone
// fills a few neighbouring bands to 100 %, so take the middle of the top.
int peak_band(const QList<int> &bands) {
    const QList<int> left = bands.first(std::min<qsizetype>(64, bands.size()));
    const int top = *std::max_element(left.begin(), left.end());
    return int(left.indexOf(top) + left.lastIndexOf(top)) / 2;
}

qint64 pid_from_file() {
    QFile file(BaseAudioCapture::TEMP_PROCESS_PID_PATH());
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : -1;
}

bool process_exists(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Lines from `from` on whose datagram type is VISUALIZER or VISUALIZER_ZERO.
QStringList spectrum_lines(lab::Process &phone, qsizetype from) {
    QStringList found;
    for (const QString &line : phone.lines().mid(from)) {
        const QString type = lab::received_type(line);
        if (type == "VISUALIZER" || type == "VISUALIZER_ZERO")
            found.append(line);
    }
    return found;
}

} // namespace

class TestSpectrumLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void disconnecting_kills_the_analyser();
    void streams_the_tone_to_the_phone();

private:
    QTemporaryDir _dir;
    std::unique_ptr<PulseFixture> _pulse;
};

void TestSpectrumLink::initTestCase() {
    if (qEnvironmentVariableIsEmpty("TAV_NETLAB_PHONE_NS"))
        QSKIP("needs the network lab: netlab run -- on-app-host dbus-run-session -- ...");
    if (QStandardPaths::findExecutable("cava").isEmpty())
        QSKIP("cava is not installed");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(_dir.filePath("config")));
    _pulse = std::make_unique<PulseFixture>();
    const QString problem = _pulse->start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QVERIFY(_pulse->play_tone());
}

void TestSpectrumLink::disconnecting_kills_the_analyser() {
    lab::Process phone;
    QVERIFY(lab::start_phone(phone));
    const auto tavelorium = apptest::make_app();

    QVERIFY(!phone.wait_for("^PAIRED", 1, 10000).isEmpty());
    QVERIFY(!phone.wait_for("VISUALIZER len=130", 1, 10000).isEmpty());
    QVERIFY(tavelorium->audio_capture->is_alive());
    const qint64 cava = pid_from_file();
    QVERIFY(process_exists(cava));

    tavelorium->socket->stop();
    QTRY_VERIFY(!tavelorium->audio_capture->is_alive());
    QVERIFY(!process_exists(cava));
}

void TestSpectrumLink::streams_the_tone_to_the_phone() {
    lab::Process phone;
    QVERIFY(lab::start_phone(phone));
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(TAV_APP_BIN, {});
    QVERIFY(app.waitForStarted());

    QVERIFY(!phone.wait_for("^PAIRED", 1, 10000).isEmpty());
    QVERIFY(!phone.wait_for("VISUALIZER len=130", 1, 10000).isEmpty());

    // About 30 frames a second, every one peaking in the same place.
    QTest::qWait(1000);
    const qsizetype counted_from = phone.lines().size();
    QElapsedTimer counting;
    counting.start();
    QTest::qWait(3000);
    const QStringList streamed = spectrum_lines(phone, counted_from);
    const double rate = streamed.size() * 1000.0 / counting.elapsed();
    qInfo("%.1f VISUALIZER datagrams per second", rate);
    QVERIFY2(rate > 20 && rate <= 31, qPrintable(QString::number(rate)));
    QMap<int, int> peaks;
    for (const QString &line : streamed) {
        QVERIFY2(line.contains("VISUALIZER len=130"), qPrintable(line));
        QCOMPARE(lab::bands(line).size(), 128);
        ++peaks[peak_band(lab::bands(line))];
    }
    const int band = peaks.key(*std::max_element(peaks.begin(), peaks.end()));
    QVERIFY2(
        peaks.firstKey() >= band - 1 && peaks.lastKey() <= band + 1,
        qPrintable(QString("peaks from band %1 to %2").arg(peaks.firstKey()).arg(peaks.lastKey())));

    // Source type 3 stops the frames while the link stays up; 2 restarts them.
    const qint64 first_cava = pid_from_file();
    QVERIFY(process_exists(first_cava));
    phone.write_line("cmd SET_SOURCE_TYPE 3");
    QTRY_VERIFY(!process_exists(first_cava));
    QTest::qWait(300);
    const qsizetype stopped_at = phone.lines().size();
    QTest::qWait(1000);
    QCOMPARE(spectrum_lines(phone, stopped_at), QStringList());
    phone.write_line("ping 9");
    QVERIFY(!phone.wait_for("PONG", 1, 3000, stopped_at).isEmpty());
    phone.write_line("cmd SET_SOURCE_TYPE 2");
    QVERIFY(!phone.wait_for("VISUALIZER len=130", 1, 5000, stopped_at).isEmpty());
    QVERIFY(process_exists(pid_from_file()));

    // The end of the tone: its decay, then exactly five zero frames, then nothing.
    QTest::qWait(500);
    const qsizetype silence_from = phone.lines().size();
    _pulse->stop_tone();
    QVERIFY(!phone.wait_for("VISUALIZER_ZERO", 1, 10000, silence_from).isEmpty());
    QTest::qWait(1500);
    QStringList after;
    for (const QString &line : spectrum_lines(phone, silence_from))
        after.append(lab::received_type(line));
    while (!after.isEmpty() && after.first() == "VISUALIZER")
        after.removeFirst();
    QCOMPARE(after, QStringList(5, "VISUALIZER_ZERO"));
    for (const QString &line : spectrum_lines(phone, silence_from)) {
        if (line.contains("VISUALIZER_ZERO"))
            QVERIFY2(line.contains("len=2"), qPrintable(line));
    }

    // SIGTERM ends the application the orderly way, the analyser with it.
    const qint64 cava = pid_from_file();
    QVERIFY(process_exists(cava));
    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(10000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QVERIFY(!process_exists(cava));
}

QTEST_MAIN(TestSpectrumLink)
#include "tst_spectrum_link.moc"
