/*
 * Drives a SocketManager through searching, pairing, direct traffic and stopping against an
 * in-memory network, and checks the statuses it signals, the datagrams it sends and the commands
 * it passes on. A test builds the link, may attach a status log, starts it with connect_socket and
 * plays the phone by delivering datagrams to the fake network. The link works on its own thread,
 * so outcomes are awaited with QTRY checks, and the recorders it calls back into lock their data.
 * Absence is checked after a fixed wait or after a later datagram has been answered.
 */
#include "fake_udp_socket.h"
#include "link/datagram.h"
#include "link/socket_manager.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr quint32 PHONE = 0x0a000002;    // 10.0.0.2
constexpr quint32 PHONE_2 = 0x0a000007;  // 10.0.0.7
constexpr quint32 STRANGER = 0x0a000003; // 10.0.0.3
constexpr quint16 PORT = SocketManager::DEFAULT_PORT;

// Takes ints so that test rows can list byte values without casts; each is cut to its low eight
// bits.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The exact datagram the link is expected to send while searching and pairing: the type, then the
// constant with its low byte first. Tests compare whole datagrams with it to tell hellos from
// pongs and other traffic.
QByteArray hello() {
    return datagram::typed(SocketManager::CONNECT_FROM_PC,
                           bytes({datagram::SECRET_INT & 0xff, datagram::SECRET_INT >> 8}));
}

// The phone's side of the handshake. Passing SECRET_INT ^ 1 flips one bit, which gives a
// well-formed request that must be ignored.
QByteArray pairing_request(quint16 secret = datagram::SECRET_INT) {
    QByteArray d;
    datagram::append_u16(d, SocketManager::CONNECT_FROM_MOB);
    datagram::append_u16(d, secret);
    return d;
}

// Collects status changes on the test's thread, as the GUI thread would.
struct StatusLog : QObject {
    // Holds status and text in the order they arrived. The status is kept as a plain int, so that
    // sequences can be compared with lists such as {1, 10, 20}: searching, paired, direct.
    QList<QPair<int, QString>> entries;
    // Create the log before connect_socket, or the first status is missed. With this object as the
    // connection's context, a signal emitted on the listener's thread is queued to the test's
    // thread and is recorded once events are processed there, which is why tests read the log
    // through QTRY checks.
    explicit StatusLog(SocketManager &link) {
        connect(&link, &SocketManager::status_signal, this,
                [this](SocketManager::Status s, const QString &m) {
                    entries.append({int(s), m});
                });
    }
    QList<int> states() const {
        QList<int> out;
        for (const auto &e : entries)
            out.append(e.first);
        return out;
    }
};

// Stands in for the application's command handler.
struct Commands {
    // Guards calls, which the link's thread appends to while the test reads.
    std::mutex mutex;
    QStringList calls;
    // Notes the call first and decides the outcome afterwards, so refused and throwing commands
    // show up in calls too. Type 11 with payload 01 02 03 is noted as "11:010203". The result
    // decides whether a ping carrying the command is answered: true gives a pong, false gives
    // none.
    bool operator()(int type, const QByteArray &payload) {
        {
            std::lock_guard lock(mutex);
            calls << QStringLiteral("%1:%2").arg(type).arg(QString::fromLatin1(payload.toHex()));
        }
        // An arbitrary type set aside for the handler that throws; see
        // failing_command_drops_only_its_datagram.
        if (type == 99)
            throw std::runtime_error("handler failed");
        // Refuses a value shorter than two bytes, which lets the ping rows for this type tell an
        // accepted command from a refused one.
        if (type == SocketManager::SET_SOURCE_TYPE)
            return payload.size() >= 2;
        return true;
    }
    // Returns a copy made under the lock, so that a comparison does not read the list while the
    // listener appends to it.
    QStringList snapshot() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

constexpr quint32 LAN_A = 0x0a0000ff; // 10.0.0.255
constexpr quint32 LAN_B = 0xc0a801ff; // 192.168.1.255

// Stands in for the host's interfaces: the broadcast addresses it lists, how
// often and on which threads it was asked.
struct Networks {
    // Guards the three fields below, as the link lists networks on its own thread while the test
    // changes or reads them.
    std::mutex mutex;
    QList<quint32> addresses;
    int listings = 0;
    std::vector<std::thread::id> threads;
    // Called by the link whenever it wants a fresh list. Counting the calls shows how long a list
    // is reused, and noting the thread shows that the test's own thread is not the one kept
    // waiting.
    QList<quint32> operator()() {
        std::lock_guard lock(mutex);
        ++listings;
        threads.push_back(std::this_thread::get_id());
        return addresses;
    }
    // May be called while the link is searching; the new list is seen at the link's next listing,
    // not at once.
    void set(QList<quint32> list) {
        std::lock_guard lock(mutex);
        addresses = std::move(list);
    }
    int listed() {
        std::lock_guard lock(mutex);
        return listings;
    }
};

// Shortens the pauses so that several passes fit into a wait of some tens of milliseconds. Fixed
// waits in the tests are chosen against these values: 60 ms spans about three search passes of 20
// ms or twelve direct passes of 5 ms. Fields not set here keep their defaults, and tests that
// depend on one set it themselves.
SocketManager::Timing fast_timing() {
    SocketManager::Timing t;
    t.search_delay = 20ms;
    t.direct_delay = 5ms;
    t.pairing_hello_gap = 5ms;
    t.cover_chunk_gap = 0ms;
    return t;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot with the same name plus
// _data supplies rows. The network, the handler's record and the link are shared by the helpers
// and renewed around every run.
class TestSocketManager : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeNetwork> net;
    // Declared before link, so it is destroyed after it: the link's callback refers to this object
    // from the listener's thread.
    Commands commands;
    std::unique_ptr<SocketManager> link;

    void make_link(SocketManager::Timing timing = fast_timing()) {
        link = std::make_unique<SocketManager>(
            [this](int t, const QByteArray &p) { return commands(t, p); }, timing, net->factory());
    }

    // As make_link, but the broadcast addresses come from the given Networks, so a test decides
    // which networks the host seems to have.
    void make_link_on(Networks &networks, SocketManager::Timing timing = fast_timing()) {
        link = std::make_unique<SocketManager>(
            [this](int t, const QByteArray &p) { return commands(t, p); }, timing, net->factory(),
            [&networks] { return networks(); });
    }

    // Lists where hellos went, in sending order. Matching the whole datagram leaves out pongs and
    // typed messages, so the result can be compared address by address.
    QList<quint32> hello_destinations() {
        QList<quint32> out;
        for (const SentDatagram &d : net->sent_snapshot()) {
            if (d.data == hello())
                out << d.ip;
        }
        return out;
    }

    // Returns once the link is direct with this phone, by which time the pairing hellos have gone
    // out. The address check matters when a peer is already paired: the status is then still
    // DIRECT_CONNECTED from before, and the first wait passes at once.
    void pair_with(quint32 phone) {
        net->deliver(pairing_request(), phone);
        QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
        QTRY_COMPARE(link->client_ip(), datagram::ipv4_to_text(phone));
    }

    // Waits until the listener has taken everything queued, and one pass more.
    void drain() {
        // An empty inbox shows that the datagrams were taken, not that they were handled; the
        // extra 40 ms leaves room for several direct passes of 5 ms to finish with the last one.
        QTRY_VERIFY(net->inbox_empty());
        QTest::qWait(40);
    }

    // Picks the answers out of the traffic by their type and gives each whole datagram as hex, so
    // "01000b00" is a pong (1) to type 11 without payload.
    QStringList pongs() {
        QStringList out;
        for (const SentDatagram &d : net->sent_snapshot()) {
            if (datagram::read_u16(d.data, 0) == SocketManager::PONG)
                out << QString::fromLatin1(d.data.toHex());
        }
        return out;
    }

private Q_SLOTS:
    void init() {
        // A new network for each run, data rows included, so sent datagrams, opened sockets and
        // injected errors do not carry over.
        net = std::make_shared<FakeNetwork>();
        commands.calls.clear();
    }
    // Runs after failed tests too. Dropping the link here keeps a listener of one test from
    // working on into the next.
    void cleanup() { link.reset(); }

    void invalid_port_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("0") << 0;
        // One past the largest port. Narrowed to 16 bits it would become 0, so the range has to be
        // checked on the wider int.
        QTest::newRow("65536") << 65536;
        QTest::newRow("negative") << -1;
    }
    void invalid_port() {
        QFETCH(int, port);
        make_link();
        StatusLog log(*link);
        link->port = port;
        link->connect_socket();
        // One entry in total: the refusal comes without a searching status before it, and the
        // empty list of opened sockets shows that the port is checked before a socket is asked
        // for.
        QTRY_COMPARE(log.entries.size(), 1);
        QCOMPARE(log.entries[0].first, int(SocketManager::DISCONNECTED));
        QCOMPARE(log.entries[0].second, QStringLiteral("Socket port is not valid"));
        QVERIFY(net->opened.isEmpty());
        QVERIFY(!link->is_connected());
    }

    // A port taken by another program says so, with the way out; other
    // failures keep the system's own words.
    void bind_failure_reports_system_error_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("in_use");
        QTest::addColumn<QString>("message");
        QTest::newRow("port taken")
            << 98 << "Address already in use" << true
            << "Port 5000 is taken by another program.\n\nChoose another port in the main "
               "window (the phone app must use the same port), or close the other program, "
               "then connect again.";
        QTest::newRow("other failure") << 13 << "Permission denied" << false
                                       << "[Errno 13] Permission denied";
    }
    void bind_failure_reports_system_error() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, in_use);
        // The third member says whether the network is unreachable, which neither row is about.
        // Whether the port is taken is set separately, from the row.
        SocketError error{code, text, false};
        error.address_in_use = in_use;
        net->open_error = error;
        make_link();
        StatusLog log(*link);
        link->port = 5000;
        link->connect_socket();
        QTRY_COMPARE(log.entries.size(), 1);
        QCOMPARE(log.entries[0].first, int(SocketManager::DISCONNECTED));
        QTEST(log.entries[0].second, "message");
        QVERIFY(!link->is_connected());
        // Long enough for two search passes of 20 ms, so a search that had started in spite of the
        // failure would have sent something by now.
        QTest::qWait(50);
        QVERIFY(net->sent_snapshot().isEmpty());
    }

    void searching_broadcasts_hello() {
        make_link();
        link->port = 5000;
        link->connect_socket();
        // Compared without waiting: the status has to be set by the time connect_socket returns.
        QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);
        QTRY_VERIFY(net->sent_snapshot().size() >= 3);
        for (const SentDatagram &d : net->sent_snapshot()) {
            QCOMPARE(d.ip, 0xffffffffu);
            QCOMPARE(d.port, quint16(5000));
            QCOMPARE(d.data, hello());
        }
        // The pair holds the port and whether the socket may broadcast, which the search needs.
        QCOMPARE(net->opened.first(), qMakePair(quint16(5000), true));
        // Starting again while searching changes nothing.
        link->connect_socket();
        QCOMPARE(net->opened.size(), 1);
    }

    void searching_reaches_every_network() {
        Networks networks;
        networks.set({LAN_A, LAN_B});
        make_link_on(networks);
        link->port = 5000;
        link->connect_socket();
        // Three complete passes of three hellos each.
        QTRY_VERIFY(hello_destinations().size() >= 9);
        // Each pass: the limited broadcast, then every network's own.
        const QList<quint32> sent = hello_destinations();
        // Steps through whole passes and leaves out one still under way: with ten hellos it checks
        // those from 0, 3 and 6 and skips the tenth.
        for (qsizetype i = 0; i + 2 < sent.size(); i += 3)
            QCOMPARE(sent.mid(i, 3), (QList<quint32>{0xffffffffu, LAN_A, LAN_B}));
        for (const SentDatagram &d : net->sent_snapshot())
            QCOMPARE(d.port, quint16(5000));
        // Listing interfaces may take a while: never on the GUI thread.
        {
            std::lock_guard lock(networks.mutex);
            for (const std::thread::id id : networks.threads)
                QVERIFY(id != std::this_thread::get_id());
        }

        // Paired: from the first hello to the phone on, its three alone.
        pair_with(PHONE);
        // Gives a search that had not ended time for three more passes, whose broadcasts would
        // then follow the pairing hellos.
        QTest::qWait(60);
        const QList<quint32> all = hello_destinations();
        // Must be above 0: -1 would mean that the phone was never called, and 0 that no broadcast
        // went before it.
        const qsizetype pairing = all.indexOf(PHONE);
        QVERIFY(pairing > 0);
        QCOMPARE(all.mid(pairing), (QList<quint32>{PHONE, PHONE, PHONE}));
    }

    void an_unreachable_network_does_not_end_the_search() {
        Networks networks;
        networks.set({LAN_A, LAN_B});
        make_link_on(networks);
        StatusLog log(*link);
        {
            std::lock_guard lock(net->mutex);
            // LAN_A comes before LAN_B in each pass, so hellos arriving at LAN_B show that the
            // pass goes on after a failed send.
            net->unreachable = {LAN_A};
        }
        link->connect_socket();
        QTRY_VERIFY(hello_destinations().count(LAN_B) >= 3);
        QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);
        // Still the one searching status: a failed send to one network is neither signalled nor,
        // as the count of sockets shows, a reason to open a new socket.
        QCOMPARE(log.states(), QList<int>{1});
        QCOMPARE(net->opened_count(), 1);
        pair_with(PHONE);
    }

    // No default route: 255.255.255.255 cannot be sent, but the host's own
    // networks still carry the search; only when none takes the hello is the
    // network reported down.
    void no_default_route_data() {
        QTest::addColumn<QList<quint32>>("networks");
        QTest::addColumn<QList<quint32>>("unreachable");
        QTest::addColumn<bool>("searching");
        QTest::newRow("a network takes it")
            << QList<quint32>{LAN_A, LAN_B}
            << QList<quint32>{SocketManager::BROADCAST_ADDRESS, LAN_A} << true;
        QTest::newRow("no network takes it")
            << QList<quint32>{LAN_A} << QList<quint32>{SocketManager::BROADCAST_ADDRESS, LAN_A}
            << false;
        QTest::newRow("no network at all")
            << QList<quint32>{} << QList<quint32>{SocketManager::BROADCAST_ADDRESS} << false;
    }
    void no_default_route() {
        QFETCH(QList<quint32>, networks);
        QFETCH(QList<quint32>, unreachable);
        QFETCH(bool, searching);
        Networks listed;
        listed.set(networks);
        make_link_on(listed);
        StatusLog log(*link);
        {
            // Set under the network's lock and before connect_socket, so that the very first pass
            // already meets the unreachable addresses.
            std::lock_guard lock(net->mutex);
            net->unreachable = unreachable;
        }
        link->connect_socket();
        if (searching) {
            // Three hellos to LAN_B mean that the search outlived several passes in which the two
            // other sends failed.
            QTRY_VERIFY(hello_destinations().count(LAN_B) >= 3);
            QCOMPARE(log.states(), QList<int>{1});
            pair_with(PHONE);
        } else {
            // The search starts, then ends with status 0 once a pass has found no way out.
            QTRY_COMPARE(log.states(), (QList<int>{1, 0}));
            QVERIFY(log.entries[1].second.startsWith(
                QStringLiteral("It looks like your internet is down.")));
        }
    }

    // Where broadcasts do not arrive, the phone the user named is called
    // straight in every round, besides the broadcasts; a change takes effect
    // at the next round; the phone answers and pairs as usual, and from then
    // on the hellos go to the peer alone.
    void named_phone_is_called_while_searching() {
        Networks networks;
        networks.set({LAN_A});
        make_link_on(networks);
        // Set before the start, so the first round already contains the named phone, after the
        // broadcasts.
        link->phone_address = PHONE_2;
        link->connect_socket();
        QTRY_VERIFY(hello_destinations().count(PHONE_2) >= 3);
        const QList<quint32> sent = hello_destinations();
        for (qsizetype i = 0; i + 2 < sent.size(); i += 3)
            QCOMPARE(sent.mid(i, 3), (QList<quint32>{0xffffffffu, LAN_A, PHONE_2}));

        link->phone_address = PHONE;
        // The second hello to the new address shows that a round which may still have used the old
        // one is over. Only then is the record cleared, so a late hello to PHONE_2 cannot be
        // mistaken for one from a newer round.
        QTRY_VERIFY(hello_destinations().count(PHONE) >= 2);
        net->clear_sent();
        QTRY_VERIFY(hello_destinations().count(LAN_A) >= 2);
        QVERIFY(!hello_destinations().contains(PHONE_2));

        pair_with(PHONE);
        QTest::qWait(60);
        const QList<quint32> all = hello_destinations();
        // The last search round may itself have called PHONE after LAN_A, so more than the three
        // pairing hellos can follow this point. The check is therefore on the addressee and not on
        // the number.
        const qsizetype last_broadcast = all.lastIndexOf(LAN_A);
        // Makes sure that the loop below has something to check.
        QVERIFY(all.size() > last_broadcast + 1);
        for (const quint32 to : all.mid(last_broadcast + 1))
            QCOMPARE(to, PHONE);
        QCOMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
    }

    // The named phone counts as one more way out: out of reach it does not
    // end the search; the only one that takes the hello, it keeps it going.
    void named_phone_and_the_end_of_the_search_data() {
        QTest::addColumn<QList<quint32>>("unreachable");
        QTest::addColumn<bool>("searching");
        QTest::newRow("named phone out of reach")
            << QList<quint32>{PHONE} << true;
        QTest::newRow("only the named phone reached")
            << QList<quint32>{SocketManager::BROADCAST_ADDRESS} << true;
        QTest::newRow("nothing reached")
            << QList<quint32>{SocketManager::BROADCAST_ADDRESS, PHONE} << false;
    }
    void named_phone_and_the_end_of_the_search() {
        QFETCH(QList<quint32>, unreachable);
        QFETCH(bool, searching);
        // No networks are listed here, so a round has two ways out: the limited broadcast and the
        // named phone. The rows block one, the other, or both.
        make_link();
        StatusLog log(*link);
        {
            std::lock_guard lock(net->mutex);
            net->unreachable = unreachable;
        }
        link->phone_address = PHONE;
        link->connect_socket();
        if (searching) {
            // Several rounds went out by the way that is left.
            QTRY_VERIFY(net->sent_snapshot().size() >= 3);
            QCOMPARE(log.states(), QList<int>{1});
            QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);
        } else {
            QTRY_COMPARE(log.states(), (QList<int>{1, 0}));
            QVERIFY(log.entries[1].second.startsWith(
                QStringLiteral("It looks like your internet is down.")));
        }
    }

    void phone_address_from_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("address"); // 0: refused
        // The first part of the address is the highest byte: 192, 168, 1, 20 gives c0, a8, 01, 14.
        QTest::newRow("private LAN") << "192.168.1.20" << quint32(0xc0a80114);
        QTest::newRow("blanks around") << " 10.0.0.2 " << PHONE;
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("three parts") << "10.0.2" << 0u;
        QTest::newRow("part too big") << "10.0.0.256" << 0u;
        QTest::newRow("host name") << "phone.local" << 0u;
        QTest::newRow("unspecified") << "0.0.0.0" << 0u;
        QTest::newRow("loopback") << "127.0.0.1" << 0u;
        QTest::newRow("multicast") << "224.0.0.251" << 0u;
        QTest::newRow("broadcast") << "255.255.255.255" << 0u;
    }
    void phone_address_from_text() {
        QFETCH(QString, text);
        QFETCH(quint32, address);
        // A refused text gives an empty optional, which is turned into 0 to fit the address
        // column.
        QCOMPARE(SocketManager::phone_address_from_text(text).value_or(0), address);
    }

    void networks_are_listed_now_and_then() {
        Networks networks;
        networks.set({LAN_A});
        SocketManager::Timing timing = fast_timing();
        timing.search_delay = 10ms;
        // With a pass every 10 ms, one listing serves about twenty passes.
        timing.broadcast_refresh = 200ms;
        make_link_on(networks, timing);
        link->connect_socket();
        QTRY_VERIFY(hello_destinations().count(LAN_A) >= 10);
        // LAN_A gets one hello per pass, so its count stands for the passes; fewer listings than
        // passes means that the list was reused.
        QVERIFY2(networks.listed() < hello_destinations().count(LAN_A),
                 qPrintable(QString::number(networks.listed())));
        // A network that comes up is searched once the list is taken again.
        networks.set({LAN_A, LAN_B});
        QTRY_VERIFY(hello_destinations().contains(LAN_B));
    }

    void pairing_sends_three_direct_hellos_then_goes_direct() {
        make_link();
        StatusLog log(*link);
        link->connect_socket();
        net->deliver(pairing_request(datagram::SECRET_INT ^ 1), PHONE); // wrong constant: ignored
        QTRY_VERIFY(net->inbox_empty());
        // Three search passes, in which a request wrongly accepted would have changed the status.
        QTest::qWait(60);
        QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);
        net->clear_sent();

        net->deliver(pairing_request(), PHONE);
        QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
        // Searching, paired, direct, in this order. The paired status carries the phone's address
        // and the direct one an empty text.
        QTRY_COMPARE(log.states(), (QList<int>{1, 10, 20}));
        QCOMPARE(log.entries[1].second, QStringLiteral("10.0.0.2"));
        QCOMPARE(log.entries[2].second, QString());

        QTest::qWait(60); // several direct passes: no further hellos
        QList<SentDatagram> unicast;
        for (const SentDatagram &d : net->sent_snapshot()) {
            QCOMPARE(d.data, hello());
            if (d.ip == PHONE)
                unicast << d;
        }
        // Broadcasts from the last search pass may be in the record as well, so the hellos to the
        // phone are counted apart from them.
        QCOMPARE(unicast.size(), 3);
        QCOMPARE(net->sent_snapshot().last().ip, PHONE);
        // One socket for the search and one for the pairing.
        QCOMPARE(net->opened.size(), 2);
        QCOMPARE(net->opened.last().second, false); // re-created without broadcast
    }

    void datagrams_after_pairing_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("from_peer");
        QTest::addColumn<QStringList>("handled");
        QTest::addColumn<QString>("pong"); // hex, empty: none
        // Too short for the two-byte type, so it is dropped.
        QTest::newRow("one byte") << bytes({0x0b}) << true << QStringList() << QString();
        // A ping (8) wraps another datagram, whose own type needs two bytes; with one byte left
        // there is neither a command nor an answer.
        QTest::newRow("ping of 3 bytes") << bytes({8, 0, 11}) << true << QStringList() << QString();
        // Type 11 sits in bytes 2 and 3, low byte first. The pong is type 1 followed by what came
        // after the ping's own type, here 0b 00, and in the next row the payload 01 02 03 too.
        QTest::newRow("ping next")
            << bytes({8, 0, 11, 0}) << true << QStringList{"11:"} << "01000b00";
        QTest::newRow("ping next, payload kept") << bytes({8, 0, 11, 0, 1, 2, 3}) << true
                                                 << QStringList{"11:010203"} << "01000b00010203";
        QTest::newRow("ping unused type")
            << bytes({8, 0, 9, 0}) << true << QStringList{"9:"} << "01000900";
        // In this row and the next the handler is called but returns false, and so the pong is
        // withheld. With the two-byte value 3 the command is accepted and the answer repeats the
        // value.
        QTest::newRow("ping source type without value")
            << bytes({8, 0, 7, 0}) << true << QStringList{"7:"} << QString();
        QTest::newRow("ping source type, odd value")
            << bytes({8, 0, 7, 0, 3}) << true << QStringList{"7:03"} << QString();
        QTest::newRow("ping source type 3")
            << bytes({8, 0, 7, 0, 3, 0}) << true << QStringList{"7:0300"} << "010007000300";
        // The handler runs as it would for a ping, but without the wrapping ping there is no
        // answer.
        QTest::newRow("bare play: no pong")
            << bytes({10, 0}) << true << QStringList{"10:"} << QString();
        // The bytes 34 12 read low byte first give 0x1234, which is 4660; an unknown type still
        // reaches the handler.
        QTest::newRow("bare unknown type")
            << bytes({0x34, 0x12, 9}) << true << QStringList{"4660:09"} << QString();
        QTest::newRow("stranger") << bytes({8, 0, 11, 0}) << false << QStringList() << QString();
        // Type 16 is dealt with by the link itself, so these three rows expect no command. After
        // the type come an id and then indexes of two bytes each: here the id is 2 and one index
        // is cut short.
        QTest::newRow("cover lose too short")
            << bytes({8, 0, 16, 0, 2, 0, 1}) << true << QStringList() << QString();
        // Id 9, index 1 and half of another index: the whole datagram is refused, not just its
        // incomplete end.
        QTest::newRow("cover lose odd indexes")
            << bytes({8, 0, 16, 0, 9, 0, 1, 0, 2}) << true << QStringList() << QString();
        // Id 77 (0x4d) matches no cover in hand, yet the request is well formed and gets its pong,
        // with no cover data after it.
        QTest::newRow("cover lose stale id")
            << bytes({8, 0, 16, 0, 77, 0, 1, 0}) << true << QStringList() << "01001000 4d000100";
        // Type 6 with half of the constant: no new pairing starts, and it is not passed on as a
        // command.
        QTest::newRow("pairing request of 3 bytes")
            << bytes({6, 0, 1}) << true << QStringList() << QString();
        // A hello has type 5, which is not special on the way in, so from the peer it is handled
        // like any other command.
        QTest::newRow("own hello echoed back")
            << hello() << true << QStringList{"5:" + QString::fromLatin1(hello().mid(2).toHex())}
            << QString();
    }
    void datagrams_after_pairing() {
        QFETCH(QByteArray, data);
        QFETCH(bool, from_peer);
        QFETCH(QStringList, handled);
        QFETCH(QString, pong);
        make_link();
        link->connect_socket();
        pair_with(PHONE);
        // Removes the hellos of searching and pairing, so that what remains is the reaction to the
        // datagram under test.
        net->clear_sent();

        net->deliver(data, from_peer ? PHONE : STRANGER,
                     40000); // the sender's port is not compared
        drain();
        QCOMPARE(commands.snapshot(), handled);
        const QList<SentDatagram> sent = net->sent_snapshot();
        if (pong.isEmpty()) {
            QVERIFY(sent.isEmpty());
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent[0].ip, PHONE);
            // The answer goes to the link's own port number on the phone, not to the 40000 it was
            // sent from.
            QCOMPARE(sent[0].port, PORT);
            // The space in the expected text merely sets the header apart for the reader.
            QCOMPARE(QString::fromLatin1(sent[0].data.toHex()), pong.remove(u' '));
        }
    }

    void failing_command_drops_only_its_datagram() {
        make_link();
        link->connect_socket();
        pair_with(PHONE);
        net->clear_sent();
        // The handler throws for type 99. The ping queued behind it must still be answered, and it
        // is the one pong expected.
        net->deliver(bytes({8, 0, 99, 0}), PHONE);
        net->deliver(bytes({8, 0, 11, 0}), PHONE);
        drain();
        const QList<SentDatagram> sent = net->sent_snapshot();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].data, bytes({1, 0, 11, 0}));
        QCOMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
    }

    void a_new_pairing_replaces_the_peer() {
        make_link();
        StatusLog log(*link);
        link->connect_socket();
        pair_with(PHONE);
        pair_with(PHONE_2);
        // The second pairing goes straight from direct to paired, without a disconnected or
        // searching status in between.
        QTRY_COMPARE(log.states(), (QList<int>{1, 10, 20, 10, 20}));
        QCOMPARE(log.entries[3].second, QStringLiteral("10.0.0.7"));
        commands.calls.clear();
        // From the former peer, now a stranger: its command must be missing from the list, while
        // the new peer's is there.
        net->deliver(bytes({11, 0}), PHONE);
        net->deliver(bytes({12, 0}), PHONE_2);
        drain();
        QCOMPARE(commands.snapshot(), QStringList{"12:"});
    }

    // The phone answers every hello it hears: both of a search round's, and
    // the pairing's own. Those answers are the pairing under way; another
    // phone, or the same one once the pairing is past, pairs anew.
    void repeated_pairing_requests_data() {
        QTest::addColumn<quint32>("sender");
        QTest::addColumn<int>("when"); // 0: with the first, 1: while pairing, 2: once direct
        QTest::addColumn<int>("window_ms");
        QTest::addColumn<int>("pairings");
        QTest::newRow("both hellos of a round") << PHONE << 0 << 5000 << 1;
        QTest::newRow("answer to a pairing hello") << PHONE << 1 << 5000 << 1;
        QTest::newRow("just paired") << PHONE << 2 << 5000 << 1;
        QTest::newRow("same phone, a round later") << PHONE << 2 << 0 << 2;
        QTest::newRow("another phone, same round") << PHONE_2 << 0 << 5000 << 2;
        QTest::newRow("another phone while pairing") << PHONE_2 << 1 << 5000 << 2;
        QTest::newRow("another phone just after") << PHONE_2 << 2 << 5000 << 2;
    }
    void repeated_pairing_requests() {
        QFETCH(quint32, sender);
        QFETCH(int, when);
        QFETCH(int, window_ms);
        QFETCH(int, pairings);
        SocketManager::Timing timing = fast_timing();
        // The time within which a further request from the same phone counts as the same pairing.
        // With 0 ms even an immediate repeat pairs again; with 5 s the repeats in these tests fall
        // inside it.
        timing.same_pairing = std::chrono::milliseconds(window_ms);
        make_link(timing);
        StatusLog log(*link);
        link->connect_socket();
        // The first hello shows that the search is running, so the request meets it as a real
        // phone's answer would.
        QTRY_VERIFY(!net->sent_snapshot().isEmpty());

        // Stops the listener at a pairing hello, so that the second request surely arrives during
        // the pairing and not by luck of timing.
        if (when == 1)
            net->hold_at(FakeNetwork::Point::send_direct_hello);
        net->deliver(pairing_request(), PHONE);
        if (when == 0)
            net->deliver(pairing_request(), sender);
        if (when == 1) {
            QTRY_VERIFY(net->is_held());
            net->deliver(pairing_request(), sender);
            net->release();
        }
        if (when == 2) {
            QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
            net->deliver(pairing_request(), sender);
        }
        const auto paired = [&log] {
            QCoreApplication::processEvents(); // what the listener posted so far
            return log.states().count(int(SocketManager::DEVICE_PAIRED));
        };
        // In the rows with one pairing the sender is PHONE itself; in the others the later request
        // wins, so its sender is the peer at the end.
        const quint32 peer = pairings == 1 ? PHONE : sender;
        if (pairings > 1) {
            // Waits for the count first: the status may still be direct from the first pairing
            // when the second has yet to begin.
            QTRY_COMPARE(paired(), pairings);
            QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
        }
        // Handled in order: once this is answered, the second request has been too.
        net->deliver(bytes({8, 0, 11, 0}), peer);
        QTRY_COMPARE(pongs(), QStringList{"01000b00"});

        QCOMPARE(paired(), pairings);
        QCOMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
        QCOMPARE(link->client_ip(), datagram::ipv4_to_text(peer));
        // One socket for the search plus one for each pairing: 2 or 3 in total.
        QCOMPARE(net->opened_count(), 1 + pairings);
        // Each pairing sends its full three hellos, even one interrupted by another phone's
        // request: two pairings give 6.
        QCOMPARE(hello_destinations().count(PHONE) + hello_destinations().count(PHONE_2),
                 3 * pairings);
    }

    void send_typed_needs_a_peer() {
        make_link();
        // Sent before the link is started; it must simply be dropped.
        link->send_typed(SocketManager::META, "{}");
        link->connect_socket();
        QTest::qWait(30);
        net->clear_sent();
        link->send_typed(SocketManager::VISUALIZER_ZERO);
        // The search goes on in the background, so hellos may turn up after the clearing; the
        // typed message must not be among what was sent last.
        QVERIFY(net->sent_snapshot().isEmpty() || net->sent_snapshot().last().data == hello());
        pair_with(PHONE);
        net->clear_sent();
        link->send_typed(SocketManager::VISUALIZER_ZERO);
        link->send_typed(SocketManager::META, "{}");
        // Read without waiting: once there is a peer, send_typed has sent its datagram by the time
        // it returns.
        const QList<SentDatagram> sent = net->sent_snapshot();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].data, bytes({4, 0}));
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end after one character.
        QCOMPARE(sent[1].data, QByteArray("\x0f\x00{}", 4));
        QCOMPARE(sent[1].ip, PHONE);
    }

    void hello_failure_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("network unreachable")
            << 101 << true
            << QStringLiteral("It looks like your internet is down.\n\nAndroid connection requires "
                              "both your phone "
                              "and PC to be online in the same local Wi-Fi network.\n\n"
                              "Please turn on the internet and try again.");
        QTest::newRow("other error") << 13 << false << QStringLiteral("Permission denied");
    }
    void hello_failure() {
        QFETCH(int, code);
        QFETCH(bool, unreachable);
        QFETCH(QString, message);
        make_link();
        StatusLog log(*link);
        // Set before the start, so the first hello fails. The third member, not the number in the
        // code column, is what the test names as unreachable.
        net->set_send_error(SocketError{code,
                                        code == 13 ? QStringLiteral("Permission denied")
                                                   : QStringLiteral("Network is unreachable"),
                                        unreachable});
        link->connect_socket();
        QTRY_COMPARE(log.states(), (QList<int>{1, 0}));
        QCOMPARE(log.entries[1].second, message);
        QVERIFY(!link->is_connected());

        // The listener lives on: a new connect_socket searches again.
        net->set_send_error(std::nullopt);
        link->connect_socket();
        QTRY_COMPARE(log.states(), (QList<int>{1, 0, 1}));
        QTRY_VERIFY(!net->sent_snapshot().isEmpty());
        QCOMPARE(net->sent_snapshot().last().data, hello());
    }

    void stop_is_prompt_and_restartable() {
        SocketManager::Timing real; // the real one-second search pause
        make_link(real);
        StatusLog log(*link);
        link->connect_socket();
        // Falls inside the pause after the first hello, the moment at which a listener that merely
        // slept would be slowest to stop.
        QTest::qWait(100);
        QElapsedTimer timer;
        timer.start();
        link->stop();
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        QTRY_COMPARE(log.states(), (QList<int>{1, 0}));
        // An empty text marks an ordinary stop, in contrast to the failures above, which carry a
        // message.
        QCOMPARE(log.entries.last().second, QString());
        QVERIFY(!link->is_connected());

        net->clear_sent();
        link->connect_socket();
        QTRY_VERIFY(!net->sent_snapshot().isEmpty());
        link->stop();
    }

    void stop_forgets_the_peer() {
        make_link();
        link->connect_socket();
        pair_with(PHONE);
        link->stop();
        // Read straight after stop, so the address has to be gone by the time stop returns.
        QCOMPARE(link->client_ip(), QString());
        net->clear_sent();
        link->connect_socket();
        QTRY_VERIFY(!net->sent_snapshot().isEmpty());
        QCOMPARE(net->sent_snapshot().first().ip, 0xffffffffu); // searching again
    }

    void sends_race_with_re_pairing() {
        // Senders on several threads while the listener closes and replaces
        // the socket: under the sanitizers this must stay quiet.
        make_link();
        link->connect_socket();
        pair_with(PHONE);
        // Atomic, as the senders read it while the test's thread writes it.
        std::atomic<bool> done{false};
        std::vector<std::thread> senders;
        for (int i = 0; i < 3; ++i) {
            senders.emplace_back([&] {
                while (!done)
                    link->send_typed(SocketManager::VISUALIZER, QByteArray(128, 7));
            });
        }
        // The current peer is PHONE and the first request comes from PHONE_2, then they alternate.
        // Each request thus names another phone than the one before and forces a new pairing, with
        // a new socket.
        for (int i = 0; i < 10; ++i)
            net->deliver(pairing_request(), i % 2 ? PHONE : PHONE_2);
        QTRY_VERIFY(net->inbox_empty());
        QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
        done = true;
        // The senders use link, so they are joined before it is stopped and later destroyed.
        for (auto &t : senders)
            t.join();
        link->stop();
    }

    void strangers_do_not_use_up_searching_passes_data() {
        QTest::addColumn<QByteArray>("junk");
        QTest::addColumn<int>("count");
        QTest::newRow("pings") << bytes({8, 0, 11, 0}) << 300;
        QTest::newRow("pairing requests with a wrong constant")
            << pairing_request(datagram::SECRET_INT ^ 1) << 300;
        // More than two full passes can read, so the phone's request, queued last, is still
        // waiting when the first two reading limits are used up.
        QTest::newRow("another desktop's hellos, more than one pass reads")
            << hello() << 2 * SocketManager::MAX_READS_PER_PASS + 10;
    }
    void strangers_do_not_use_up_searching_passes() {
        QFETCH(QByteArray, junk);
        QFETCH(int, count);
        make_link();
        link->connect_socket();
        QTRY_VERIFY(!net->sent_snapshot().isEmpty());
        net->clear_sent();
        for (int i = 0; i < count; ++i)
            net->deliver(junk, STRANGER);
        // Queued behind the junk, so pairing can begin only after the listener has read through
        // it.
        net->deliver(pairing_request(), PHONE);
        QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
        // Each searching pass sends one hello: they count the passes it took.
        qsizetype passes = 0;
        for (const SentDatagram &d : net->sent_snapshot())
            passes += d.ip == SocketManager::BROADCAST_ADDRESS;
        // The division gives the passes needed to read the junk at full rate, and 3 is slack for
        // passes before and after. Spending a pass on each stranger's datagram would take about as
        // many passes as there are datagrams, 300 in the first two rows.
        QVERIFY2(passes <= count / SocketManager::MAX_READS_PER_PASS + 3,
                 qPrintable(QString::number(passes)));
        // Nothing from a stranger reached the handler, although the pings carry a valid command.
        QCOMPARE(commands.snapshot(), QStringList());
    }

    void strangers_do_not_delay_the_phone() {
        SocketManager::Timing timing = fast_timing();
        timing.direct_delay = 100ms; // as in use: 300 strangers would cost 30 s a ping
        make_link(timing);
        link->connect_socket();
        pair_with(PHONE);
        net->clear_sent();
        for (int i = 1; i <= 3; ++i) {
            for (int j = 0; j < 300; ++j)
                net->deliver(bytes({8, 0, 12, 0, 9, 9}), STRANGER);
            // The number i travels as the payload, so the pongs show both that each ping was
            // answered and in which order: 01 00, 02 00, 03 00.
            net->deliver(bytes({8, 0, 12, 0, i, 0}), PHONE);
        }
        QTRY_COMPARE(pongs(), (QStringList{"01000c000100", "01000c000200", "01000c000300"}));
        QCOMPARE(commands.snapshot(), (QStringList{"12:0100", "12:0200", "12:0300"}));
    }

    void reading_goes_on_while_pairing() {
        SocketManager::Timing timing = fast_timing();
        timing.pairing_hello_gap = 3s; // no pass would read for 9 s
        make_link(timing);
        link->connect_socket();
        net->deliver(pairing_request(), PHONE);
        // The last datagram going to PHONE shows that the first pairing hello is out and the
        // listener is in the 3 s gap after it.
        QTRY_VERIFY(!net->sent_snapshot().isEmpty() && net->sent_snapshot().last().ip == PHONE);
        for (int i = 0; i < 100; ++i)
            net->deliver(bytes({8, 0, 11, 0}), STRANGER);
        net->deliver(bytes({8, 0, 11, 0, 1, 0}), PHONE);
        // Read and sorted well before the pairing ends: a full queue would
        // make the system drop what the phone sends next.
        QTRY_VERIFY(net->inbox_empty());
        // Still in the pairing: the direct status comes after its hellos, so the queue was emptied
        // during the gap and not afterwards.
        QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);
    }

    void datagrams_right_after_pairing_are_kept() {
        make_link();
        link->connect_socket();
        // All queued on the searching socket, which pairing replaces.
        net->deliver(pairing_request(), PHONE);
        net->deliver(bytes({8, 0, 11, 0, 1, 0}), PHONE);
        net->deliver(bytes({8, 0, 11, 0, 7, 7}), STRANGER);
        net->deliver(bytes({8, 0, 11, 0, 2, 0}), PHONE);
        net->deliver(bytes({10, 0}), PHONE);
        QTRY_COMPARE(commands.snapshot(), (QStringList{"11:0100", "11:0200", "10:"}));
        QCOMPARE(pongs(), (QStringList{"01000b000100", "01000b000200"}));
        // Sockets are numbered as they are opened: 1 is the searching socket, 2 the one that
        // replaced it.
        QCOMPARE(net->sent_snapshot().last().socket_serial, 2); // answered on the direct socket
        QCOMPARE(net->lost, 0);
    }
};

// Provides an application object without a GUI, which is enough for the queued status signals and
// the QTRY waits.
QTEST_GUILESS_MAIN(TestSocketManager)
#include "tst_socket_manager.moc"
