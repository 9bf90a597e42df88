/*
 * Checks the system UDP sockets on real ports: a bound port is exclusive, failures carry the
 * system's own code and text, a receive returns at once, and a closed socket sends nothing more.
 * Each test uses port numbers that no other test here uses, so they do not depend on one another.
 * Failure shows in the empty or false result, and the details arrive through the SocketError
 * pointer.
 */
#include "link/udp_socket.h"

#include <QTest>

#include <cerrno>
#include <system_error>
#ifdef Q_OS_WIN
#include <winsock2.h>
#endif

namespace {

// The codes come from the system's socket layer: Winsock's WSA codes on
// Windows, errno values elsewhere; the text is the system's own for the code.
#ifdef Q_OS_WIN
constexpr int ADDRESS_IN_USE = WSAEADDRINUSE;
constexpr int NETWORK_UNREACHABLE = WSAENETUNREACH;
#else
constexpr int ADDRESS_IN_USE = EADDRINUSE;
constexpr int NETWORK_UNREACHABLE = ENETUNREACH;
#endif

QString system_text(int code) {
    return QString::fromStdString(std::system_category().message(code));
}

} // namespace

// Real sockets, inside a private network namespace that has only loopback.
class TestUdpSocket : public QObject {
    Q_OBJECT

    static constexpr quint32 LOOPBACK = 0x7f000001;

    // Polls because receive() does not wait: up to 50 tries with 2 ms between them, so about 100
    // ms before giving up with nullopt.
    static std::optional<ReceivedDatagram> receive_soon(UdpSocket &s) {
        for (int i = 0; i < 50; ++i) {
            if (auto d = s.receive(1024))
                return d;
            QTest::qWait(2);
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void bound_port_cannot_be_taken_twice() {
        SocketError error;
        auto first = open_system_udp_socket(41001, true, &error);
        QVERIFY(first);
        auto second = open_system_udp_socket(41001, true, &error);
        QVERIFY(!second);
        QCOMPARE(error.code, ADDRESS_IN_USE);
        QCOMPARE(error.text, system_text(ADDRESS_IN_USE));
        QVERIFY(!error.text.isEmpty());
        first->close();
        QVERIFY(open_system_udp_socket(41001, false, &error)); // free again after close
    }

    void broadcast_without_a_route_is_unreachable() {
        SocketError error;
        auto s = open_system_udp_socket(41002, true, &error);
        QVERIFY(s);
        // The limited broadcast address has no route when only loopback exists. The explicit
        // length 4 is needed because the second byte is zero and would end the string.
        QVERIFY(!s->send_to(0xffffffffu, 41002, QByteArray("\x05\x00\x01\x02", 4), &error));
        QCOMPARE(error.code, NETWORK_UNREACHABLE);
        QVERIFY(error.network_unreachable);
    }

    void receive_does_not_wait_and_reports_the_sender() {
        SocketError error;
        auto a = open_system_udp_socket(41003, false, &error);
        auto b = open_system_udp_socket(41004, false, &error);
        QVERIFY(a && b);
        // Nothing has been sent yet, so this has to come back empty straight away.
        QCOMPARE(a->receive(1024), std::nullopt);
        QVERIFY(b->send_to(LOOPBACK, 41003, QByteArray(2000, 'x'), &error));
        auto got = receive_soon(*a);
        QVERIFY(got);
        // 2000 bytes were sent; the 976 beyond the buffer are cut off.
        QCOMPARE(got->data.size(), 1024); // read at most the buffer, as the link does
        QCOMPARE(got->sender_ip, LOOPBACK);
        QCOMPARE(got->sender_port, quint16(41004));
    }

    void send_after_close_never_reaches_a_reused_descriptor() {
        SocketError error;
        auto receiver = open_system_udp_socket(41010, false, &error);
        auto old_socket = open_system_udp_socket(41011, false, &error);
        QVERIFY(receiver && old_socket);
        old_socket->close();
        // Very likely handed the number the old socket had.
        auto replacement = open_system_udp_socket(41012, false, &error);
        QVERIFY(replacement);

        QVERIFY(!old_socket->send_to(LOOPBACK, 41010, "late", &error));
        // Checked at once and again after 20 ms, so that a datagram delivered late would also be
        // noticed.
        QCOMPARE(receiver->receive(1024), std::nullopt);
        QTest::qWait(20);
        QCOMPARE(receiver->receive(1024), std::nullopt);

        // Shows that the path to the receiver works, so the silence above was not due to a dead
        // receiver.
        QVERIFY(replacement->send_to(LOOPBACK, 41010, "new", &error));
        auto got = receive_soon(*receiver);
        QVERIFY(got);
        QCOMPARE(got->data, QByteArray("new"));
        QCOMPARE(got->sender_port, quint16(41012));
    }
};

QTEST_GUILESS_MAIN(TestUdpSocket)
#include "tst_udp_socket.moc"
