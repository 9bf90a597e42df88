#include "lab.h"
#include "link/link_types.h"

#include <QTemporaryDir>

// The real app on a host with two cards: the default route on the first LAN,
// a phone on the second, which hears no limited broadcast.
class TestLinkTwoLans : public QObject {
    Q_OBJECT

    QTemporaryDir _config;

private Q_SLOTS:
    void initTestCase() {
        if (lab::host_ns("PHONE2").isEmpty())
            QSKIP("needs the network lab with a second LAN (tests/netlab/netlab run "
                  "--second-lan -- ...)");
        QVERIFY(_config.isValid());
    }

    void phone_on_the_second_lan_pairs() {
        lab::Process first, second, app;
        for (lab::Process *phone : {&first, &second})
            phone->process().setProcessChannelMode(QProcess::SeparateChannels);
        first.start(lab::host_ns("PHONE"), lab::binary(QStringLiteral("phone-sim")),
                    {QStringLiteral("--no-pair")});
        second.start(lab::host_ns("PHONE2"), lab::binary(QStringLiteral("phone-sim")), {});
        QVERIFY(!first.wait_for(QStringLiteral("^LISTENING")).isEmpty());
        QVERIFY(!second.wait_for(QStringLiteral("^LISTENING")).isEmpty());
        app.start(lab::host_ns("APP"), lab::binary(QStringLiteral("tavelorium-connect")), {},
                  lab::app_environment(_config.path()));

        // The second LAN hears its own network's broadcast, from the app's
        // address there.
        const QString app2 = QRegularExpression::escape(lab::host_ip("APP2"));
        QVERIFY(!second
                     .wait_for(QStringLiteral("^RECV ") + app2 + u':' +
                               QString::number(LinkTypes::DEFAULT_PORT) +
                               QStringLiteral(" CONNECT_FROM_PC len=4 secret=\\d+ to=subnet"))
                     .isEmpty());
        QVERIFY(!second.wait_for(QStringLiteral("^PAIRED"), 1, 8000).isEmpty());
        QVERIFY(!app.wait_for(QStringLiteral("status 10 ") +
                              QRegularExpression::escape(lab::host_ip("PHONE2")))
                     .isEmpty());
        QVERIFY(!app.wait_for(QStringLiteral("status 20")).isEmpty());
        // 255.255.255.255 left by the default route alone: never here.
        QCOMPARE(second.matching(QStringLiteral("to=broadcast")).size(), 0);
        QCOMPARE(second.matching(QStringLiteral("to=unicast")).size(), 3);

        second.write_line(QStringLiteral("ping COMMAND_NEXT"));
        const QStringList pongs = second.wait_for(QStringLiteral("PONG"));
        QCOMPARE(pongs.size(), 1);
        QVERIFY2(pongs[0].contains(QStringLiteral("hex=01000b00")), qPrintable(pongs[0]));

        // The first LAN heard both kinds of hello while the search lasted.
        QVERIFY(!first.wait_for(QStringLiteral("CONNECT_FROM_PC .* to=broadcast")).isEmpty());
        QVERIFY(!first.wait_for(QStringLiteral("CONNECT_FROM_PC .* to=subnet")).isEmpty());
        // Paired: the search is over on every network.
        const int heard = first.matching(QStringLiteral("CONNECT_FROM_PC")).size();
        QCOMPARE(first.wait_for(QStringLiteral("CONNECT_FROM_PC"), heard + 1, 1500).size(), heard);
    }
};

QTEST_GUILESS_MAIN(TestLinkTwoLans)
#include "tst_link_two_lans.moc"
