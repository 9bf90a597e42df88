#include "link/interface_broadcasts.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QTest>

// The host's networks as the system lists them, inside a private network
// namespace (tests/netlab/isolated) where the test adds interfaces of its own.
class TestInterfaceBroadcasts : public QObject {
    Q_OBJECT

    static bool ip(const QString &args) {
        QProcess p;
        p.start(QStringLiteral("ip"), args.split(u' '));
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase() {
        // Interfaces are only ever added to a namespace of the test's own:
        // one that has anything but loopback is not that.
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &i : interfaces) {
            if (!i.flags().testFlag(QNetworkInterface::IsLoopBack))
                QSKIP("needs a private network namespace (tests/netlab/isolated)");
        }
    }

    // As the namespace comes: the loopback network is never searched.
    void loopback_alone_leaves_nothing_to_search() {
        QCOMPARE(interface_broadcast_addresses(), QList<quint32>{});
    }

    void only_networks_that_can_be_reached_by_broadcast() {
#ifdef Q_OS_WIN
        QSKIP("adds veth and tun interfaces to its network namespace with ip(8)");
#endif
        if (!ip(QStringLiteral("link add tavd0 type veth peer name tavp0")))
            QSKIP("cannot add interfaces here");
        // Only loopback: nothing to search but the limited broadcast.
        QVERIFY(ip(QStringLiteral("link set lo up")));
        QVERIFY(ip(QStringLiteral("addr add 127.0.0.2/8 brd 127.255.255.255 dev lo")));
        QCOMPARE(interface_broadcast_addresses(), QList<quint32>{});

        // Up, with two networks: both.
        QVERIFY(ip(QStringLiteral("addr add 10.1.0.5/24 brd 10.1.0.255 dev tavd0")));
        QVERIFY(ip(QStringLiteral("addr add 172.16.8.1/16 brd + dev tavd0")));
        QVERIFY(ip(QStringLiteral("link set tavd0 up")));
        // Down: none of its networks.
        QVERIFY(ip(QStringLiteral("link add tavd1 type veth peer name tavp1")));
        QVERIFY(ip(QStringLiteral("addr add 10.2.0.5/24 brd 10.2.0.255 dev tavd1")));
        // Up, but a point-to-point tunnel (as a VPN's): no broadcast.
        QVERIFY(ip(QStringLiteral("tuntap add tavt0 mode tun")));
        QVERIFY(ip(QStringLiteral("addr add 10.3.0.5/24 dev tavt0")));
        QVERIFY(ip(QStringLiteral("link set tavt0 up")));
        // A second interface on a network already listed: listed once.
        QVERIFY(ip(QStringLiteral("link add tavd3 type veth peer name tavp3")));
        QVERIFY(ip(QStringLiteral("addr add 10.1.0.6/24 brd 10.1.0.255 dev tavd3")));
        QVERIFY(ip(QStringLiteral("link set tavd3 up")));

        QList<quint32> found = interface_broadcast_addresses();
        std::sort(found.begin(), found.end());
        QCOMPARE(found, (QList<quint32>{0x0a0100ff, 0xac10ffff}));

        QVERIFY(ip(QStringLiteral("link set tavd1 up")));
        found = interface_broadcast_addresses();
        QVERIFY(found.contains(0x0a0200ff));
        QVERIFY(ip(QStringLiteral("link set tavd0 down")));
        found = interface_broadcast_addresses();
        QVERIFY(!found.contains(0xac10ffff));
    }
};

QTEST_GUILESS_MAIN(TestInterfaceBroadcasts)
#include "tst_interface_broadcasts.moc"
