/*
 * Opens IPv4 UDP sockets through Winsock and wraps the handle so that some threads can send and
 * receive while another closes it. The opening function starts Winsock on first use, then
 * configures and binds a bare handle, which the wrapper owns only once bind has succeeded. Sending
 * and receiving hold a shared lock, closing an exclusive one. Winsock reports errors through
 * WSAGetLastError rather than errno, and they are turned into a SocketError from there.
 */
#include "link/udp_socket.h"

#include <mutex>
#include <shared_mutex>
#include <system_error>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

SocketError make_error(int code) {
    SocketError e;
    e.code = code;
    e.text = QString::fromStdString(std::system_category().message(code));
    e.network_unreachable = (code == WSAENETUNREACH);
    e.address_in_use = (code == WSAEADDRINUSE);
    return e;
}

struct WinsockInit {
    WinsockInit() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockInit() { WSACleanup(); }
};

// The function-local static runs WSAStartup once, even when threads call this together, and its
// destructor runs WSACleanup at program exit.
void ensure_winsock() {
    static WinsockInit init;
}

class WinUdpSocket final : public UdpSocket {
public:
    explicit WinUdpSocket(SOCKET s) : _s(s) {}
    ~WinUdpSocket() override { close(); }

    bool send_to(quint32 ip, quint16 port, const QByteArray &data, SocketError *error) override {
        // Shared, so senders don't hold each other up, yet close() can't release the handle in the
        // middle of a send.
        std::shared_lock lock(_mutex);
        if (_s == INVALID_SOCKET) {
            if (error)
                *error = make_error(WSAENOTSOCK);
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(ip);
        if (::sendto(_s, data.constData(), int(data.size()), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to) == SOCKET_ERROR) {
            if (error)
                *error = make_error(WSAGetLastError());
            return false;
        }
        return true;
    }

    std::optional<ReceivedDatagram> receive(int max_bytes) override {
        std::shared_lock lock(_mutex);
        if (_s == INVALID_SOCKET)
            return std::nullopt;
        QByteArray buffer(max_bytes, Qt::Uninitialized);
        sockaddr_in from{};
        int len = sizeof from;
        const int n =
            ::recvfrom(_s, buffer.data(), max_bytes, 0, reinterpret_cast<sockaddr *>(&from), &len);
        // With max_bytes 1024, a 1500-byte datagram fails with WSAEMSGSIZE but has filled the
        // buffer, which therefore keeps its full 1024 bytes. Other errors, including the
        // WSAEWOULDBLOCK of an empty queue, return nothing.
        if (n == SOCKET_ERROR) {
            // A datagram larger than the buffer is still delivered, truncated.
            if (WSAGetLastError() != WSAEMSGSIZE)
                return std::nullopt;
        } else {
            buffer.resize(n);
        }
        return ReceivedDatagram{buffer, ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    }

    void close() override {
        std::unique_lock lock(_mutex);
        if (_s != INVALID_SOCKET) {
            ::closesocket(_s);
            // Later calls see INVALID_SOCKET and leave the old handle alone, including the close()
            // in the destructor.
            _s = INVALID_SOCKET;
        }
    }

private:
    std::shared_mutex _mutex;
    SOCKET _s;
};

} // namespace

std::shared_ptr<UdpSocket> open_system_udp_socket(quint16 port, bool broadcast,
                                                  SocketError *error) {
    // Must come before ::socket, which fails while Winsock is not started.
    ensure_winsock();
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        if (error)
            *error = make_error(WSAGetLastError());
        return nullptr;
    }
    auto fail = [&]() -> std::shared_ptr<UdpSocket> {
        // Read before ::closesocket, which may replace the thread's last error.
        const int code = WSAGetLastError();
        ::closesocket(s);
        if (error)
            *error = make_error(code);
        return nullptr;
    };
    const int sndbuf = 131072;
    if (::setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char *>(&sndbuf),
                     sizeof sndbuf) == SOCKET_ERROR)
        return fail();
    const int tos = 16;
    if (::setsockopt(s, IPPROTO_IP, IP_TOS, reinterpret_cast<const char *>(&tos), sizeof tos) ==
        SOCKET_ERROR)
        return fail();
    // The receive call passes no non-blocking flag, so it relies on this mode. Without it, a
    // receive on an empty queue would wait while holding the shared lock, and close() would wait
    // behind it.
    u_long nonblocking = 1;
    if (::ioctlsocket(s, FIONBIO, &nonblocking) == SOCKET_ERROR)
        return fail();
    // Without SO_BROADCAST, the system refuses sends to a broadcast address.
    if (broadcast) {
        const BOOL on = TRUE;
        if (::setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&on),
                         sizeof on) == SOCKET_ERROR)
            return fail();
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == SOCKET_ERROR)
        return fail();
    return std::make_shared<WinUdpSocket>(s);
}
