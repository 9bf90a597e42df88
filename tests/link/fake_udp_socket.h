/*
 * Replaces real UDP sockets with queues in memory. The factory makes sockets that keep the network
 * alive; send_to appends to one list or returns a preset error, and receive takes from one inbox
 * that the sockets share. A single mutex guards the queues, the preset errors and each socket's
 * closed flag, because the code under test may use its sockets from other threads than the test's.
 */
#pragma once

#include "link/udp_socket.h"

#include <QList>

#include <deque>
#include <memory>
#include <mutex>

// An in-memory network for SocketManager: records what is sent, delivers what
// a test queues, and fails on demand.
struct SentDatagram {
    quint32 ip = 0;
    quint16 port = 0;
    QByteArray data;
    // Number of the sending socket, counted from 1 in order of opening; failed opens use up a
    // number too.
    int socket_serial = 0;
};

class FakeNetwork : public std::enable_shared_from_this<FakeNetwork> {
public:
    class Socket : public UdpSocket {
    public:
        Socket(std::shared_ptr<FakeNetwork> net, bool is_broadcast, int number)
            : _net(std::move(net)), broadcast(is_broadcast), serial(number) {}

        bool send_to(quint32 ip, quint16 port, const QByteArray &data,
                     SocketError *error) override {
            std::lock_guard lock(_net->mutex);
            // Checked before the preset error, so a late send is counted whatever the test has
            // set.
            if (closed) {
                ++_net->sends_after_close;
                if (error)
                    *error = SocketError{9, QStringLiteral("Bad file descriptor"), false};
                return false;
            }
            // A send that fails this way leaves no entry in the sent list.
            if (_net->send_error) {
                if (error)
                    *error = *_net->send_error;
                return false;
            }
            _net->sent.push_back({ip, port, data, serial});
            return true;
        }

        std::optional<ReceivedDatagram> receive(int max_bytes) override {
            std::lock_guard lock(_net->mutex);
            // Returns at once when nothing is queued; it does not wait for a datagram.
            if (closed || _net->inbox.empty())
                return std::nullopt;
            ReceivedDatagram d = _net->inbox.front();
            _net->inbox.pop_front();
            // As with real UDP, the part beyond max_bytes is lost, not kept for the next call.
            d.data.truncate(max_bytes);
            return d;
        }

        void close() override {
            std::lock_guard lock(_net->mutex);
            closed = true;
        }

        std::shared_ptr<FakeNetwork> _net;
        const bool broadcast;
        const int serial;
        bool closed = false;
    };

    UdpSocketFactory factory() {
        // Needs the network to be owned by a shared_ptr already, else this throws.
        auto self = shared_from_this();
        return
            [self](quint16 port, bool broadcast, SocketError *error) -> std::shared_ptr<UdpSocket> {
                std::lock_guard lock(self->mutex);
                // Recorded before the error check, so failed opens show as well; the list's new
                // size becomes the socket's serial.
                self->opened.append({port, broadcast});
                if (self->open_error) {
                    *error = *self->open_error;
                    return nullptr;
                }
                return std::make_shared<Socket>(self, broadcast, int(self->opened.size()));
            };
    }

    void deliver(const QByteArray &data, quint32 sender_ip, quint16 sender_port = 49251) {
        std::lock_guard lock(mutex);
        inbox.push_back({data, sender_ip, sender_port});
    }

    QList<SentDatagram> sent_snapshot() {
        std::lock_guard lock(mutex);
        // A copy, so the test can walk it without the lock while other threads keep sending.
        return QList<SentDatagram>(sent.begin(), sent.end());
    }

    void clear_sent() {
        std::lock_guard lock(mutex);
        sent.clear();
    }

    bool inbox_empty() {
        std::lock_guard lock(mutex);
        return inbox.empty();
    }

    void set_send_error(std::optional<SocketError> e) {
        std::lock_guard lock(mutex);
        send_error = std::move(e);
    }

    std::mutex mutex;
    std::deque<SentDatagram> sent;
    std::deque<ReceivedDatagram> inbox;
    QList<QPair<quint16, bool>> opened;
    std::optional<SocketError> open_error;
    std::optional<SocketError> send_error;
    int sends_after_close = 0;
};
