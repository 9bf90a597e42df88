#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

struct SocketError {
    int code = 0;
    QString text;                     // the system's description of `code`
    bool network_unreachable = false; // ENETUNREACH / WSAENETUNREACH
    bool address_in_use = false;      // EADDRINUSE / WSAEADDRINUSE: the port is taken
};

struct ReceivedDatagram {
    QByteArray data;
    quint32 sender_ip = 0; // host byte order
    quint16 sender_port = 0;
};

// One IPv4 UDP socket. Implementations must allow send() from several threads
// while another thread calls close(): once close() has returned, no send may
// touch the old descriptor, which the system is free to hand out again.
class UdpSocket {
public:
    virtual ~UdpSocket() = default;

    // Sends one datagram; on failure returns false and fills `error`.
    virtual bool send_to(quint32 ip, quint16 port, const QByteArray &data, SocketError *error) = 0;
    // Non-blocking: nothing when no datagram is waiting (or the socket is closed).
    virtual std::optional<ReceivedDatagram> receive(int max_bytes) = 0;
    virtual void close() = 0;
};

// Creates, configures and binds a socket on 0.0.0.0:port (see SocketManager for
// the options). Returns null and fills `error` on failure.
using UdpSocketFactory =
    std::function<std::shared_ptr<UdpSocket>(quint16 port, bool broadcast, SocketError *error)>;

std::shared_ptr<UdpSocket> open_system_udp_socket(quint16 port, bool broadcast, SocketError *error);
