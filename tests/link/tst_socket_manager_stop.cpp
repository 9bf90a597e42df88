// stop() from the GUI thread at awkward moments: it returns within its bound,
// leaves nothing open, and what the listener or the cover worker was doing
// then completes or is dropped without reaching the next session.

#include "cover_image_bytes.h"
#include "fake_udp_socket.h"
#include "link/datagram.h"
#include "link/socket_manager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

constexpr quint32 PHONE = 0x0a000002; // 10.0.0.2

// Builds the four-byte datagram with which the fake phone asks to pair: the type word followed by
// SECRET_INT.
QByteArray pairing_request() {
    QByteArray d;
    datagram::append_u16(d, SocketManager::CONNECT_FROM_MOB);
    datagram::append_u16(d, datagram::SECRET_INT);
    return d;
}

// Builds three 16-bit words. The link passes the second to on_command() as the type and leaves the
// third at offset 0 of the payload, so ping(9, SLOW) arrives there as type 9 with value 0x5151.
QByteArray ping(quint16 inner, quint16 value) {
    QByteArray d;
    datagram::append_u16(d, SocketManager::PING);
    datagram::append_u16(d, inner);
    datagram::append_u16(d, value);
    return d;
}

// The command that is in flight at the stop: PING 9 with this value.
constexpr quint16 SLOW = 0x5151;

// The point the link has reached when stop() is called. The switch in stop_at_any_moment() brings
// it there, and the timings, on_command() and the final checks also depend on it.
enum class Moment {
    searching,
    between_pairing_hellos,
    sending_pairing_hello,
    opening_direct_socket,
    receiving,
    sending_hello,
    command_in_flight,
    command_waiting_for_gui,
    cover_between_chunks,
    cover_in_send,
};

} // namespace

// Lets the enum travel in a QVariant, which is how addColumn() and QFETCH carry it from the table
// to the test.
Q_DECLARE_METATYPE(Moment)

class TestSocketManagerStop : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeNetwork> net;
    // The callback given to the link uses the mutex and flags declared below, which would be
    // destroyed before it. For that reason cleanup() resets the link after each row instead of
    // leaving it to the member destructor.
    std::unique_ptr<SocketManager> link;
    // Status values in the order in which this thread received them, kept as ints so that they
    // compare with a plain list.
    QList<int> states;
    QTemporaryDir dir;

    // The slow command: held until the test lets it go, or until the GUI
    // thread (this one) has run a call it hands over.
    std::mutex command_mutex;
    std::condition_variable command_changed;
    // Guarded by command_mutex, as is slow_commands while a command may be running. Entered and
    // done are set by the thread running the command, released by the test.
    bool command_entered = false, command_done = false, command_released = false;
    int slow_commands = 0;
    // Set before the link is created and left alone for the rest of the row, so on_command() reads
    // it without the mutex.
    Moment moment = Moment::searching;

    // Command callback of the link. Anything but PING 9 with SLOW returns true at once; the slow
    // command reports that it has been entered, blocks in one of two ways, and reports when it is
    // done.
    bool on_command(int type, const QByteArray &payload) {
        if (type != 9 || datagram::read_u16(payload, 0) != SLOW)
            return true;
        {
            // This lock ends with the block, before either wait below, so that flag() can see
            // command_entered while the command is still held.
            std::lock_guard lock(command_mutex);
            command_entered = true;
            ++slow_commands;
        }
        if (moment == Moment::command_waiting_for_gui) {
            // Waits until this object's thread has run the empty call. That thread is about to sit
            // in stop(), so a stop() that waited for the command without a limit would leave the
            // two threads waiting for each other forever.
            QMetaObject::invokeMethod(
                this, [] {}, Qt::BlockingQueuedConnection);
        } else {
            std::unique_lock lock(command_mutex);
            // The predicate covers a release that came before the wait began, as well as spurious
            // wakeups.
            command_changed.wait(lock, [this] { return command_released; });
        }
        std::lock_guard lock(command_mutex);
        command_done = true;
        return true;
    }

    // Takes the flag by reference so that it is read only after the mutex is held.
    bool flag(bool &which) {
        std::lock_guard lock(command_mutex);
        return which;
    }

    // Works on a snapshot, so the result does not change while the link goes on sending. The type
    // is the first 16-bit word of a datagram.
    QList<SentDatagram> sent_of_type(quint16 type) {
        QList<SentDatagram> out;
        for (const SentDatagram &d : net->sent_snapshot()) {
            if (datagram::read_u16(d.data, 0) == type)
                out << d;
        }
        return out;
    }

    // Takes a searching link to DIRECT_CONNECTED. Both sessions use it: the first for the command
    // and cover rows, the second to show that the restarted link still pairs.
    void pair() {
        net->deliver(pairing_request(), PHONE);
        QTRY_COMPARE(link->get_status(), SocketManager::DIRECT_CONNECTED);
    }

    // Runs in mid-test and again from cleanup(), so it has to tolerate being repeated, and also a
    // row that failed before net was created.
    void release_everything() {
        if (net)
            net->release();
        {
            std::lock_guard lock(command_mutex);
            command_released = true;
        }
        command_changed.notify_all();
    }

private Q_SLOTS:
    // A failed row must not leave a thread held for the link's destructor.
    void cleanup() {
        release_everything();
        link.reset();
    }

    void stop_at_any_moment_data() {
        QTest::addColumn<Moment>("when");
        QTest::newRow("searching") << Moment::searching;
        QTest::newRow("between the pairing hellos") << Moment::between_pairing_hellos;
        QTest::newRow("pairing, a direct hello in its send") << Moment::sending_pairing_hello;
        QTest::newRow("pairing, direct socket being opened") << Moment::opening_direct_socket;
        QTest::newRow("inside a receive") << Moment::receiving;
        QTest::newRow("inside a hello's send") << Moment::sending_hello;
        QTest::newRow("command in flight") << Moment::command_in_flight;
        QTest::newRow("command waiting for the GUI thread") << Moment::command_waiting_for_gui;
        QTest::newRow("cover between chunks") << Moment::cover_between_chunks;
        QTest::newRow("cover inside a send") << Moment::cover_in_send;
    }
    void stop_at_any_moment() {
        QFETCH(Moment, when);
        moment = when;
        net = std::make_shared<FakeNetwork>();
        command_entered = command_done = command_released = false;
        slow_commands = 0;

        SocketManager::Timing timing;
        timing.search_delay = 20ms;
        timing.direct_delay = 5ms;
        // Long enough to stop in, short enough for the pairing after the restart.
        timing.pairing_hello_gap = when == Moment::between_pairing_hellos ? 500ms : 5ms;
        timing.cover_chunk_gap = when == Moment::cover_between_chunks ? 60s : 0ms;
        timing.stop_wait = 200ms;
        link = std::make_unique<SocketManager>(
            [this](int type, const QByteArray &payload) { return on_command(type, payload); },
            timing, net->factory());
        states.clear();
        connect(link.get(), &SocketManager::status_signal, this,
                [this](SocketManager::Status s, const QString &) { states << int(s); });
        link->connect_socket();

        const QString cover = dir.filePath(QStringLiteral("cover.bin"));
        {
            QFile f(cover);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cover_image_bytes(3000));
        }
        switch (when) {
        case Moment::searching:
            QTRY_VERIFY(!net->sent_snapshot().isEmpty());
            break;
        case Moment::between_pairing_hellos:
            net->deliver(pairing_request(), PHONE);
            QTRY_VERIFY(!link->client_ip().isEmpty());
            QTRY_VERIFY(!sent_of_type(SocketManager::CONNECT_FROM_PC).isEmpty() &&
                        sent_of_type(SocketManager::CONNECT_FROM_PC).last().ip == PHONE);
            break;
        case Moment::sending_pairing_hello:
            net->hold_at(FakeNetwork::Point::send_direct_hello);
            net->deliver(pairing_request(), PHONE);
            QTRY_VERIFY(net->is_held());
            break;
        case Moment::opening_direct_socket:
            net->hold_at(FakeNetwork::Point::open_direct);
            net->deliver(pairing_request(), PHONE);
            QTRY_VERIFY(net->is_held());
            break;
        case Moment::receiving:
            net->hold_at(FakeNetwork::Point::receive);
            QTRY_VERIFY(net->is_held());
            break;
        case Moment::sending_hello:
            net->hold_at(FakeNetwork::Point::send_hello);
            QTRY_VERIFY(net->is_held());
            break;
        case Moment::command_in_flight:
        case Moment::command_waiting_for_gui:
            pair();
            net->deliver(ping(9, SLOW), PHONE);
            QTRY_VERIFY(flag(command_entered));
            break;
        case Moment::cover_between_chunks:
            pair();
            link->send_cover_file(cover);
            QTRY_COMPARE(sent_of_type(SocketManager::COVER).size(), 1);
            break;
        case Moment::cover_in_send:
            pair();
            net->hold_at(FakeNetwork::Point::send_cover);
            link->send_cover_file(cover);
            QTRY_VERIFY(net->is_held());
            break;
        }

        QElapsedTimer timer;
        timer.start();
        link->stop();
        // The bound is 2 x stop_wait; the margin is for loaded machines. A
        // deadlock never gets here.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(link->get_status(), SocketManager::DISCONNECTED);
        QVERIFY(!link->is_connected());
        QCOMPARE(link->client_ip(), QString());
        QCOMPARE(net->open_sockets(), 0);
        const qsizetype covers_at_stop = sent_of_type(SocketManager::COVER).size();

        link->stop(); // a second stop
        link->connect_socket();
        QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);
        QCOMPARE(net->open_sockets(), 1);

        // Let go whatever was held; it must not reach the new session.
        const int opened = net->opened_count();
        release_everything();
        if (when == Moment::command_in_flight || when == Moment::command_waiting_for_gui)
            QTRY_VERIFY(flag(command_done));
        if (when == Moment::opening_direct_socket)
            QTRY_COMPARE(net->opened_count(), opened + 1); // made, and closed at once
        QTRY_COMPARE(net->open_sockets(), 1);
        QCOMPARE(link->get_status(), SocketManager::BROADCAST_CONNECTED);

        net->clear_sent();
        pair();
        net->deliver(ping(11, 7), PHONE);
        QTRY_COMPARE(sent_of_type(SocketManager::PONG).size(), 1);
        QCOMPARE(sent_of_type(SocketManager::PONG)[0].data,
                 datagram::typed(SocketManager::PONG, ping(11, 7).mid(2)));
        QCOMPARE(net->open_sockets(), 1);
        QCOMPARE(slow_commands,
                 when == Moment::command_in_flight || when == Moment::command_waiting_for_gui ? 1
                                                                                              : 0);
        // Nothing of the first session came after its DISCONNECTED.
        QTRY_VERIFY(states.size() >= 5);
        QCOMPARE(states.mid(states.size() - 5), (QList<int>{0, 0, 1, 10, 20}));
        QCOMPARE(states.count(0), 2);
        if (when == Moment::cover_between_chunks || when == Moment::cover_in_send) {
            QCOMPARE(sent_of_type(SocketManager::COVER).size(), 0);
            QCOMPARE(covers_at_stop, when == Moment::cover_between_chunks ? 1 : 0);
        }

        QElapsedTimer end;
        end.start();
        link.reset(); // joins whatever is left
        QVERIFY2(end.elapsed() < 3000, qPrintable(QString::number(end.elapsed())));
    }
};

// Starts a QCoreApplication, so the GUI thread of these tests is simply the main thread with its
// event loop.
QTEST_GUILESS_MAIN(TestSocketManagerStop)
#include "tst_socket_manager_stop.moc"
