/*
 * Runs the real app and simulated phones as separate processes on the lab's hosts and judges them
 * by the lines they print. Tests steer a phone by writing commands to it, wait for a pattern to
 * show up a given number of times, and then count matching lines. Those counts run from the start
 * of the process, so a later step expects the earlier lines included. An absence is checked after
 * some later event or a pause, when the unwanted line would have had time to appear.
 */
#include "lab.h"
#include "link/link_types.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The real app on the lab's app host, phone-sim on the phone host (and on the
// stranger host): what crosses the wire.
class TestLinkLab : public QObject {
    Q_OBJECT

    QTemporaryDir _config;

    // The time printed in a line, in milliseconds, or 0 when there is none. The word boundary
    // keeps a field whose name merely ends in t, such as port=, from matching.
    static double stamp(const QString &line) {
        const auto m = QRegularExpression(QStringLiteral("\\bt=([0-9.]+)")).match(line);
        return m.captured(1).toDouble();
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip here skips the whole class.
        if (!lab::in_lab())
            QSKIP("needs the network lab (tests/netlab/netlab run -- ...)");
    }

    // Runs before each test. The directory is shared by most of them; those that depend on what
    // the prefs file holds make their own.
    void init() { QVERIFY(_config.isValid()); }

    void first_start_writes_empty_prefs() {
        // A fresh directory, since an earlier start could have left a prefs file in the shared
        // one.
        QTemporaryDir config;
        lab::Process app;
        QVERIFY(lab::start_app(app, config.path()));
        const QFileInfo file(config.filePath(QStringLiteral("tavelorium/prefs.ini")));
        QVERIFY(file.exists());
        QCOMPARE(file.size(), 0);
    }

    void searching_broadcasts_once_a_second() {
        lab::Process phone, app;
        QVERIFY(lab::start_phone(phone, {QStringLiteral("--no-pair")}));
        QVERIFY(lab::start_app(app, _config.path()));
        // Only the limited broadcast is counted: a search round also sends to the LAN's own
        // broadcast address, and that second hello would spoil the gaps.
        const QStringList hellos = phone.wait_for(
            QStringLiteral("CONNECT_FROM_PC len=4 secret=\\d+ to=broadcast"), 4, 6000);
        QVERIFY2(hellos.size() >= 4, qPrintable(hellos.join(u'\n')));
        for (int i = 1; i < hellos.size(); ++i) {
            const double gap = stamp(hellos[i]) - stamp(hellos[i - 1]);
            QVERIFY2(gap > 800 && gap < 1500, qPrintable(QString::number(gap)));
        }
        // The sender's port matters too: hellos must leave from the link's own port.
        QVERIFY(hellos[0].startsWith(QStringLiteral("RECV ") + lab::host_ip("APP") + u':' +
                                     QString::number(LinkTypes::DEFAULT_PORT) + u' '));
    }

    void pairing_and_commands() {
        lab::Process phone, stranger, app;
        QVERIFY(lab::start_phone(phone));
        stranger.process().setProcessChannelMode(QProcess::SeparateChannels);
        // This phone does not pair and is pointed straight at the app, so its pings arrive from an
        // address the app has not paired with.
        stranger.start(
            lab::host_ns("STRANGER"), lab::binary(QStringLiteral("phone-sim")),
            {QStringLiteral("--no-pair"), QStringLiteral("--peer"), lab::host_ip("APP")});
        QVERIFY(lab::start_app(app, _config.path()));

        QVERIFY(!phone.wait_for(QStringLiteral("^PAIRED"), 1, 8000).isEmpty());
        QCOMPARE(phone.matching(QStringLiteral("to=unicast")).size(), 3);
        // The dots of an address would match any character unless escaped.
        QVERIFY(!app.wait_for(QStringLiteral("status 10 ") +
                              QRegularExpression::escape(lab::host_ip("PHONE")))
                     .isEmpty());
        QVERIFY(!app.wait_for(QStringLiteral("status 20")).isEmpty());

        phone.write_line(QStringLiteral("ping COMMAND_NEXT"));
        const QStringList pongs = phone.wait_for(QStringLiteral("PONG"));
        QCOMPARE(pongs.size(), 1);
        QVERIFY2(pongs[0].contains(QStringLiteral("PONG len=4 inner=COMMAND_NEXT hex=01000b00")),
                 qPrintable(pongs[0]));

        // Sent without the value it needs: the app logs the command with an empty value, and the
        // check further down expects no PONG for it.
        phone.write_line(QStringLiteral("ping SET_SOURCE_TYPE"));
        QVERIFY(!app.wait_for(QStringLiteral("command 7 \"\"")).isEmpty());

        // The stranger speaks the protocol perfectly, from the wrong address.
        stranger.write_line(QStringLiteral("ping COMMAND_PREV"));
        stranger.write_line(QStringLiteral("ping 9"));
        // Both of the stranger's pings are out before the phone sends its own 9. Once that one is
        // answered, the app has had its chance to react to the earlier two, so the counts below
        // mean something.
        QVERIFY(!stranger.wait_for(QStringLiteral("SENT PING TYPE_9")).isEmpty());
        phone.write_line(QStringLiteral("ping 9"));
        // Two in total: the one for COMMAND_NEXT and this one.
        QCOMPARE(phone.wait_for(QStringLiteral("PONG"), 2).size(), 2);
        // Both sides sent a 9, so a single line means that only the phone's was taken.
        QCOMPARE(app.wait_for(QStringLiteral("command 9")).size(), 1);
        QCOMPARE(app.matching(QStringLiteral("command 12")).size(), 0);
        QCOMPARE(stranger.matching(QStringLiteral("PONG")).size(), 0);
        // The PONG for the source type without its value never came.
        QCOMPARE(phone.matching(QStringLiteral("inner=SET_SOURCE_TYPE")).size(), 0);

        // Direct now: no more hellos.
        const int hellos = phone.matching(QStringLiteral("CONNECT_FROM_PC")).size();
        // Longer than the one-second gap between search rounds, so a search still running would
        // show.
        QTest::qWait(1500);
        QCOMPARE(phone.matching(QStringLiteral("CONNECT_FROM_PC")).size(), hellos);
    }

    // A phone that answers every hello it hears: both of the search round
    // (the limited broadcast and the LAN's own) and the pairing's three.
    void a_phone_answering_every_hello_pairs_once() {
        lab::Process phone, app;
        QVERIFY(lab::start_phone(phone, {QStringLiteral("--answer-every-hello")}));
        QVERIFY(lab::start_app(app, _config.path()));
        QVERIFY(!phone.wait_for(QStringLiteral("^PAIRED"), 1, 8000).isEmpty());
        const QString pairing =
            QStringLiteral("status 10 ") + QRegularExpression::escape(lab::host_ip("PHONE"));
        QVERIFY(!app.wait_for(QStringLiteral("status 20")).isEmpty());
        // The first command is answered at once, not after further pairings.
        phone.write_line(QStringLiteral("ping COMMAND_NEXT"));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_NEXT")).isEmpty());
        QTest::qWait(2000); // a search round and more: no pairing follows
        const QStringList requests = phone.matching(QStringLiteral("^SENT CONNECT_FROM_MOB"));
        // Five answers are possible, two to the search round and three to the pairing. At least
        // four show that the phone did repeat itself, without which a single pairing would prove
        // little.
        QVERIFY2(requests.size() >= 4, qPrintable(requests.join(u'\n')));
        QCOMPARE(app.matching(pairing).size(), 1);
        QCOMPARE(phone.matching(QStringLiteral("CONNECT_FROM_PC .* to=unicast")).size(), 3);

        // The same phone pairing again later is a new pairing, and again one.
        phone.write_line(QStringLiteral("pair"));
        // The counts include the first pairing: two of each status, and three hellos twice over
        // make six.
        QCOMPARE(app.wait_for(pairing, 2).size(), 2);
        QCOMPARE(app.wait_for(QStringLiteral("status 20"), 2).size(), 2);
        QCOMPARE(phone.wait_for(QStringLiteral("CONNECT_FROM_PC .* to=unicast"), 6).size(), 6);
        QTest::qWait(2000);
        QCOMPARE(app.matching(pairing).size(), 2);
        QCOMPARE(phone.matching(QStringLiteral("CONNECT_FROM_PC .* to=unicast")).size(), 6);
    }

    void sigterm_ends_the_link_promptly() {
        lab::Process phone, app;
        QVERIFY(lab::start_phone(phone));
        QVERIFY(lab::start_app(app, _config.path()));
        QVERIFY(!phone.wait_for(QStringLiteral("^PAIRED"), 1, 8000).isEmpty());
        QElapsedTimer timer;
        timer.start();
        app.terminate();
        // The wait is longer than the limit checked next, so a slow exit is reported with its
        // time.
        QVERIFY(app.wait_finished(3000));
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        // A process killed by the signal would show as a crash; a normal exit with code 0 means
        // the app handled it and shut down by itself.
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
        // The link's last word is DISCONNECTED; other parts may still log after it.
        QCOMPARE(app.matching(QStringLiteral("^tavelorium\\.link: ")).last(),
                 QStringLiteral("tavelorium.link: status 0 "));
    }

    void configured_port_is_used() {
        QTemporaryDir config;
        QDir().mkpath(config.filePath(QStringLiteral("tavelorium")));
        QFile prefs(config.filePath(QStringLiteral("tavelorium/prefs.ini")));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write("[TAVELORIUM]\nsocket_port = 5000\n");
        // Closing flushes the file, which has to be complete before the app starts and reads it.
        prefs.close();
        lab::Process phone, app;
        QVERIFY(lab::start_phone(phone, {QStringLiteral("--port"), QStringLiteral("5000"),
                                         QStringLiteral("--no-pair")}));
        app.start(lab::host_ns("APP"), lab::binary(QStringLiteral("tavelorium-connect")), {},
                  lab::app_environment(config.path()));
        const QStringList hellos = phone.wait_for(QStringLiteral("CONNECT_FROM_PC"), 1, 4000);
        QVERIFY(!hellos.isEmpty());
        // The phone was given port 5000, so hearing the hello shows where it was sent, and this
        // shows where it came from. The trailing space rules out longer numbers such as 50001.
        QVERIFY(hellos[0].contains(QStringLiteral(":5000 ")));
    }

    void no_route_reports_network_down() {
        lab::Process app;
        // The wrapper gives the app a private network namespace with no route out.
        app.start(QString(), lab::source_path(QStringLiteral("tests/netlab/isolated")),
                  {lab::binary(QStringLiteral("tavelorium-connect"))},
                  lab::app_environment(_config.path()));
        // The message spans several lines and patterns are matched line by line, so this waits for
        // its last line; the rest has arrived by then and is compared as one text below.
        QVERIFY(
            !app.wait_for(QStringLiteral("Please turn on the internet and try again.")).isEmpty());
        const QString all = app.lines().join(u'\n');
        QVERIFY(all.contains(QStringLiteral("status 0 It looks like your internet is "
                                            "down.\n\nAndroid connection requires both your "
                                            "phone and PC to be online in the same local Wi-Fi "
                                            "network.\n\nPlease turn on the internet "
                                            "and try again.")));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_GUILESS_MAIN(TestLinkLab)
#include "tst_link_lab.moc"
