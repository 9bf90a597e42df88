/*
 * Replaces UDP sockets with queues in memory, so a test can watch and steer code that sends and
 * receives on other threads. Sockets made by the factory share one network object: their
 * successful sends land in a common record, while incoming datagrams wait in an inbox per open
 * socket. One mutex guards that traffic and a second one guards the hold point, so a held thread
 * does not block inspection. To stop a thread, call hold_at(), wait until is_held() is true, do
 * the work that should happen meanwhile, then call release().
 */
#pragma once

#include "link/link_types.h"
#include "link/udp_socket.h"

#include <QList>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// An in-memory network for SocketManager: records what is sent, delivers what
// a test queues to the socket open at the time (a closed socket's queue is
// lost, as with a real one), fails on demand, and can hold the next thread that
// reaches a chosen point until the test lets it go.
struct SentDatagram {
    quint32 ip = 0;
    quint16 port = 0;
    QByteArray data;
    // Serials start at 1, so the default 0 matches no socket made by the factory.
    int socket_serial = 0;
    std::thread::id thread;
};

class FakeNetwork : public std::enable_shared_from_this<FakeNetwork> {
public:
    // Where a thread can be held.
    enum class Point {
        open_broadcast,
        open_direct,
        receive,
        send_hello,        // any hello
        // A hello to a single address reaches send_hello first and this point second, so either
        // can catch it.
        send_direct_hello, // a hello to the phone while pairing
        send_cover,
        send_pong,
    };

    class Socket : public UdpSocket {
    public:
        Socket(std::shared_ptr<FakeNetwork> net, bool is_broadcast, int number)
            : _net(std::move(net)), broadcast(is_broadcast), serial(number) {}
        // Closing here removes the inbox, so deliver() cannot queue to a socket that no longer
        // exists.
        ~Socket() override { close(); }

        bool send_to(quint32 ip, quint16 port, const QByteArray &data,
                     SocketError *error) override {
            // The type is the first two bytes, low byte first: 05 00 gives 5, while 00 05 gives
            // 1280 and matches no case. Data shorter than two bytes counts as 0 and is never held
            // on sending.
            switch (data.size() >= 2 ? quint8(data[0]) | quint8(data[1]) << 8 : 0) {
            case 1:
                _net->pass(Point::send_pong);
                break;
            case 2:
                _net->pass(Point::send_cover);
                break;
            case 5:
                _net->pass(Point::send_hello);
                if (ip != 0xffffffffu)
                    _net->pass(Point::send_direct_hello);
                break;
            default:
                break;
            }
            // Locked only after the hold points, so a test can close the socket while a send is
            // held. That send then finds it closed and is counted in sends_after_close.
            std::lock_guard lock(_net->mutex);
            if (closed) {
                ++_net->sends_after_close;
                if (error)
                    *error = SocketError{9, QStringLiteral("Bad file descriptor"), false};
                return false;
            }
            if (_net->send_error) {
                if (error)
                    *error = *_net->send_error;
                return false;
            }
            if (_net->unreachable.contains(ip)) {
                if (error)
                    *error = SocketError{101, QStringLiteral("Network is unreachable"), true};
                return false;
            }
            // Exactly 65507 bytes still goes through; 65508 fails.
            if (data.size() > 65507) {
                if (error)
                    *error = SocketError{90, QStringLiteral("Message too long"), false};
                return false;
            }
            _net->sent.push_back({ip, port, data, serial, std::this_thread::get_id()});
            return true;
        }

        // Does not wait for data: an empty inbox or a closed socket gives nullopt at once.
        std::optional<ReceivedDatagram> receive(int max_bytes) override {
            _net->pass(Point::receive);
            std::lock_guard lock(_net->mutex);
            auto inbox = _net->inboxes.find(serial);
            if (closed || inbox == _net->inboxes.end() || inbox->second.empty())
                return std::nullopt;
            ReceivedDatagram d = inbox->second.front();
            inbox->second.pop_front();
            // The datagram has already left the queue, so bytes beyond max_bytes are lost, not
            // kept for the next call.
            d.data.truncate(max_bytes);
            return d;
        }

        void close() override {
            std::lock_guard lock(_net->mutex);
            // The destructor closes again, and this makes the second call change nothing.
            if (closed)
                return;
            closed = true;
            if (auto inbox = _net->inboxes.find(serial); inbox != _net->inboxes.end()) {
                _net->lost += int(inbox->second.size());
                _net->inboxes.erase(inbox);
            }
        }

        std::shared_ptr<FakeNetwork> _net;
        const bool broadcast;
        const int serial;
        bool closed = false;
    };

    UdpSocketFactory factory() {
        // Requires the network to be owned by a shared_ptr already, otherwise this throws. The
        // returned factory and its sockets then keep the network alive.
        auto self = shared_from_this();
        return
            [self](quint16 port, bool broadcast, SocketError *error) -> std::shared_ptr<UdpSocket> {
                self->pass(broadcast ? Point::open_broadcast : Point::open_direct);
                std::lock_guard lock(self->mutex);
                // Recorded before the error check, so failed attempts count too and use up a
                // serial: after one failure, the first socket that opens has serial 2.
                self->opened.append({port, broadcast});
                if (self->open_error) {
                    *error = *self->open_error;
                    return nullptr;
                }
                const int serial = int(self->opened.size());
                // Creates the empty inbox whose presence marks the socket as open for deliver()
                // and open_sockets().
                self->inboxes[serial];
                return std::make_shared<Socket>(self, broadcast, serial);
            };
    }

    // Queues a datagram on the newest open socket; lost when none is open.
    void deliver(const QByteArray &data, quint32 sender_ip, quint16 sender_port = LinkTypes::DEFAULT_PORT) {
        std::lock_guard lock(mutex);
        if (inboxes.empty()) {
            ++lost;
            return;
        }
        // The map is ordered by serial, so its last entry is the newest open socket: with 1 and 3
        // open, 3 gets the datagram, whatever its port or kind.
        inboxes.rbegin()->second.push_back({data, sender_ip, sender_port});
    }

    QList<SentDatagram> sent_snapshot() {
        std::lock_guard lock(mutex);
        return QList<SentDatagram>(sent.begin(), sent.end());
    }

    void clear_sent() {
        std::lock_guard lock(mutex);
        sent.clear();
    }

    // Also true when no socket is open. A datagram counts as gone once receive() takes it, even if
    // its handling is not finished.
    bool inbox_empty() {
        std::lock_guard lock(mutex);
        for (const auto &[serial, inbox] : inboxes) {
            if (!inbox.empty())
                return false;
        }
        return true;
    }

    int opened_count() {
        std::lock_guard lock(mutex);
        return int(opened.size());
    }

    int open_sockets() {
        std::lock_guard lock(mutex);
        return int(inboxes.size());
    }

    // The error applies to every later send on an open socket until it is set to nullopt.
    void set_send_error(std::optional<SocketError> e) {
        std::lock_guard lock(mutex);
        send_error = std::move(e);
    }

    // The next thread that reaches `point` waits there until release().
    void hold_at(Point point) {
        std::lock_guard lock(hold_mutex);
        armed = point;
        held = false;
        released = false;
    }
    // Stays true after release(), until the next hold_at().
    bool is_held() {
        std::lock_guard lock(hold_mutex);
        return held;
    }
    void release() {
        std::lock_guard lock(hold_mutex);
        // Disarms too, so a thread that has not arrived yet passes straight through.
        armed.reset();
        released = true;
        hold_changed.notify_all();
    }

    std::mutex mutex;
    std::deque<SentDatagram> sent;
    std::map<int, std::deque<ReceivedDatagram>> inboxes; // of the open sockets, by serial
    QList<QPair<quint16, bool>> opened;
    std::optional<SocketError> open_error;
    std::optional<SocketError> send_error;
    QList<quint32> unreachable; // destinations whose sends fail
    int sends_after_close = 0;
    int lost = 0; // delivered with no socket open, or still queued when one closed

private:
    // Called without `mutex` held; otherwise a waiting thread would block snapshots and
    // deliveries.
    void pass(Point point) {
        std::unique_lock lock(hold_mutex);
        if (armed != point)
            return;
        // One hold catches one thread: later arrivals find nothing armed and go on.
        armed.reset();
        held = true;
        // Waiting gives up hold_mutex, which lets is_held() and release() in. The predicate keeps
        // a spurious wake-up from ending the hold.
        hold_changed.wait(lock, [this] { return released; });
    }

    std::mutex hold_mutex;
    std::condition_variable hold_changed;
    std::optional<Point> armed;
    bool held = false;
    bool released = false;
};
