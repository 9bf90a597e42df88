/*
 * Opens IPv4 UDP sockets on POSIX systems and wraps the descriptor so that some threads can send
 * and receive while another closes it. The opening function configures and binds a bare
 * descriptor, closing it itself if a step fails, and gives it to the wrapper only once bind has
 * succeeded. From then on, sending and receiving hold a shared lock and closing holds it
 * exclusively. Failures to open or send come back as a SocketError when the caller supplied one.
 */
#include "link/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <shared_mutex>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

SocketError make_error(int code) {
    SocketError e;
    e.code = code;
    e.text = QString::fromStdString(std::system_category().message(code));
    e.network_unreachable = (code == ENETUNREACH);
    e.address_in_use = (code == EADDRINUSE);
    return e;
}

class PosixUdpSocket final : public UdpSocket {
public:
    explicit PosixUdpSocket(int fd) : _fd(fd) {}
    ~PosixUdpSocket() override { close(); }

    bool send_to(quint32 ip, quint16 port, const QByteArray &data, SocketError *error) override {
        // Shared lock: many senders at once, but never overlapping close(), so
        // a closed (and possibly reused) descriptor number is never written to.
        std::shared_lock lock(_mutex);
        // After close() the descriptor is -1, so a late sender gets EBADF without a system call.
        if (_fd < 0) {
            if (error)
                *error = make_error(EBADF);
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        // `ip` is in host byte order: 0x7F000001 must go out as the bytes 7F 00 00 01.
        to.sin_addr.s_addr = htonl(ip);
        const ssize_t n = ::sendto(_fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr *>(&to), sizeof to);
        if (n < 0) {
            if (error)
                *error = make_error(errno);
            return false;
        }
        return true;
    }

    std::optional<ReceivedDatagram> receive(int max_bytes) override {
        std::shared_lock lock(_mutex);
        if (_fd < 0)
            return std::nullopt;
        QByteArray buffer(max_bytes, Qt::Uninitialized);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(_fd, buffer.data(), size_t(max_bytes), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0 || from.sin_family != AF_INET)
            return std::nullopt;
        // Cuts the buffer to what arrived. An empty datagram (n == 0) still counts as received and
        // returns its sender with no data.
        buffer.resize(n);
        return ReceivedDatagram{buffer, ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    }

    void close() override {
        // Waits for calls in progress to leave the descriptor; they don't block on the network, so
        // the wait is short.
        std::unique_lock lock(_mutex);
        if (_fd >= 0) {
            ::close(_fd);
            // Makes a second close() do nothing, so the destructor can't close a number the system
            // has since given to something else.
            _fd = -1;
        }
    }

private:
    std::shared_mutex _mutex;
    int _fd;
};

} // namespace

std::shared_ptr<UdpSocket> open_system_udp_socket(quint16 port, bool broadcast,
                                                  SocketError *error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = make_error(errno);
        return nullptr;
    }
    // The code comes in as an argument, so errno is read before ::close can overwrite it.
    auto fail = [&](int code) -> std::shared_ptr<UdpSocket> {
        ::close(fd);
        if (error)
            *error = make_error(code);
        return nullptr;
    };
    const int sndbuf = 131072;
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf) < 0)
        return fail(errno);
    const int tos = IPTOS_LOWDELAY; // 16
    if (::setsockopt(fd, IPPROTO_IP, IP_TOS, &tos, sizeof tos) < 0)
        return fail(errno);
    // MSG_DONTWAIT covers only receiving; this keeps a send from blocking on a full buffer while
    // it holds the shared lock.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return fail(errno);
    if (broadcast) {
        const int on = 1;
        if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) < 0)
            return fail(errno);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    // Bound last, so datagrams start to queue only once the options are set. A port already taken
    // fails here and sets address_in_use.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) < 0)
        return fail(errno);
    return std::make_shared<PosixUdpSocket>(fd);
}
