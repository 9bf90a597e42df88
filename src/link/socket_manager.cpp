#include "link/socket_manager.h"

#include "link/datagram.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <exception>

using namespace std::chrono_literals;

namespace {

// Thrown while one datagram is handled to drop it without a PONG.
struct DropDatagram {};

} // namespace

// State shared with the cover threads, which nothing joins: they keep it
// alive on their own, so a late cover thread never touches a dead manager.
struct SocketManager::Shared {
    std::mutex socket_mutex;
    std::shared_ptr<UdpSocket> socket;
    std::atomic<quint32> peer{0}; // 0: no phone paired
    std::atomic<int> cover_id{1};
    std::mutex path_mutex;
    std::optional<QString> last_sent_path;
    std::chrono::milliseconds chunk_gap{5};

    std::shared_ptr<UdpSocket> current_socket() {
        std::lock_guard lock(socket_mutex);
        return socket;
    }

    void replace_socket(std::shared_ptr<UdpSocket> next) {
        std::shared_ptr<UdpSocket> old;
        {
            std::lock_guard lock(socket_mutex);
            old = std::exchange(socket, std::move(next));
        }
        // Closed outside the lock; a sender still holding `old` gets a failed
        // send rather than a write to a reused descriptor.
        if (old)
            old->close();
    }

    // The current cover's path with the id it went out under. Read as one, so
    // a resend can never pair one cover's bytes with the next cover's id.
    std::pair<std::optional<QString>, int> current_cover() {
        std::lock_guard lock(path_mutex);
        return {last_sent_path, cover_id.load()};
    }
};

SocketManager::SocketManager(CommandHandler handler, QObject *parent)
    : SocketManager(std::move(handler), Timing{}, open_system_udp_socket, parent) {}

SocketManager::SocketManager(CommandHandler handler, Timing timing, UdpSocketFactory factory,
                             QObject *parent)
    : QObject(parent), _handler(std::move(handler)), _timing(timing), _factory(std::move(factory)),
      _shared(std::make_shared<Shared>()) {
    qRegisterMetaType<SocketManager::Status>("SocketManager::Status");
    _shared->chunk_gap = _timing.cover_chunk_gap;
    _pass_delay_ms = int(_timing.search_delay.count());
}

SocketManager::~SocketManager() {
    _stop_request = true;
    _wake.notify_all();
    {
        std::lock_guard lock(_thread_mutex);
        if (_listener.joinable())
            _listener.join();
    }
    _shared->replace_socket(nullptr);
    _shared->peer = 0;
}

QString SocketManager::client_ip() const {
    const quint32 peer = _shared->peer.load();
    return peer ? datagram::ipv4_to_text(peer) : QString();
}

bool SocketManager::is_connected() const {
    return _status.load() != DISCONNECTED;
}

SocketManager::Status SocketManager::get_status() const {
    return _status.load();
}

void SocketManager::connect_socket() {
    if (_status.load() != DISCONNECTED)
        return;
    _create_socket(true);
}

bool SocketManager::_validate_port() const {
    const int p = port.load();
    return p >= 1 && p <= 65535;
}

void SocketManager::_set_status(Status status, const QString &message) {
    _status = status;
    Q_EMIT status_signal(status, message);
}

void SocketManager::_create_socket(bool broadcast) {
    if (!_validate_port()) {
        _set_status(DISCONNECTED, tr("Socket port is not valid"));
        return;
    }
    SocketError error;
    std::shared_ptr<UdpSocket> socket = _factory(quint16(port.load()), broadcast, &error);
    if (!socket) {
        _shared->replace_socket(nullptr);
        _set_status(DISCONNECTED, QStringLiteral("[Errno %1] %2").arg(error.code).arg(error.text));
        return;
    }
    _shared->replace_socket(std::move(socket));
    if (broadcast) {
        _pass_delay_ms = int(_timing.search_delay.count());
        _set_status(BROADCAST_CONNECTED);
    } else {
        _pass_delay_ms = int(_timing.direct_delay.count());
        _set_status(DIRECT_CONNECTED);
    }

    std::lock_guard lock(_thread_mutex);
    if (!_listener_running.load()) {
        // A previous listener has ended (only stop() ends it) and been joined.
        if (_listener.joinable())
            _listener.join();
        _listener_running = true;
        _listener = std::thread([this] { _on_listen(); });
    }
}

void SocketManager::stop() {
    {
        std::lock_guard lock(_thread_mutex);
        if (_listener.joinable()) {
            {
                std::lock_guard wake_lock(_wake_mutex);
                _stop_request = true;
            }
            _wake.notify_all();
            _listener.join();
        }
    }
    _shared->replace_socket(nullptr);
    _stop_request = false;
    _shared->peer = 0;
    _set_status(DISCONNECTED);
}

bool SocketManager::_wait_or_stop(std::chrono::milliseconds delay) {
    std::unique_lock lock(_wake_mutex);
    return !_wake.wait_for(lock, delay, [this] { return _stop_request.load(); });
}

void SocketManager::_send_hello() {
    std::shared_ptr<UdpSocket> socket = _shared->current_socket();
    if (!socket)
        return;
    const quint32 peer = _shared->peer.load();
    QByteArray hello;
    datagram::append_u16(hello, CONNECT_FROM_PC);
    datagram::append_u16(hello, SECRET_INT);
    SocketError error;
    if (socket->send_to(peer ? peer : BROADCAST_ADDRESS, quint16(port.load()), hello, &error))
        return;
    QString message;
    if (error.network_unreachable) {
        message = tr("It looks like your internet is down.\n\n"
                     "Android connection requires both your phone and PC to be online in the "
                     "same local Wi-Fi network.\n\n"
                     "Please turn on the internet and try again.");
    } else {
        const QByteArray source = error.text.toUtf8();
        message = QCoreApplication::translate("SocketManager", source.constData());
    }
    // Only the socket that failed is dropped: connect_socket() may already
    // have put a fresh one in place from the GUI thread.
    {
        std::lock_guard lock(_shared->socket_mutex);
        if (_shared->socket == socket)
            _shared->socket.reset();
    }
    socket->close();
    _set_status(DISCONNECTED, message);
}

void SocketManager::_on_listen() {
    while (!_stop_request.load()) {
        if (_shared->peer.load() == 0)
            _send_hello();
        if (std::shared_ptr<UdpSocket> socket = _shared->current_socket()) {
            if (std::optional<ReceivedDatagram> received = socket->receive(SOCKET_BUFFER_SIZE))
                _handle_datagram(*received);
        }
        if (_stop_request.load())
            break;
        _wait_or_stop(std::chrono::milliseconds(_pass_delay_ms.load()));
    }
    _listener_running = false;
}

void SocketManager::_handle_datagram(const ReceivedDatagram &received) {
    const QByteArray &data = received.data;
    try {
        const std::optional<quint16> type = datagram::read_u16(data, 0);
        if (!type)
            return;
        if (*type == CONNECT_FROM_MOB) {
            const std::optional<quint16> secret = datagram::read_u16(data, 2);
            if (!secret || *secret != SECRET_INT)
                return;
            _shared->peer = received.sender_ip;
            {
                std::lock_guard lock(_shared->path_mutex);
                _shared->last_sent_path.reset();
            }
            for (int i = 0; i < 3; ++i) {
                _send_hello();
                if (!_wait_or_stop(_timing.pairing_hello_gap))
                    return;
            }
            _on_paired();
            return;
        }
        const quint32 peer = _shared->peer.load();
        if (peer == 0 || received.sender_ip != peer)
            return;
        if (*type == PING) {
            const std::optional<quint16> inner = datagram::read_u16(data, 2);
            if (!inner)
                return;
            if (_exec_auth_socket_command(*inner, data.mid(4)))
                send_typed(PONG, data.mid(2));
            return;
        }
        _exec_auth_socket_command(*type, data.mid(2));
    } catch (const DropDatagram &) {
    } catch (const std::exception &e) {
        qWarning("Dropped a datagram from the phone: %s", e.what());
    } catch (...) {
        qWarning("Dropped a datagram from the phone");
    }
}

bool SocketManager::_exec_auth_socket_command(int type, const QByteArray &payload) {
    if (type == COVER_LOSE) {
        if (payload.size() < 4)
            return false;
        const quint16 id = *datagram::read_u16(payload, 0);
        const QByteArray rest = payload.mid(2);
        if (rest.size() % 2 != 0)
            throw DropDatagram{};
        const auto [path, current_id] = _shared->current_cover();
        if (path && id == current_id) {
            QList<quint16> indexes;
            for (qsizetype i = 0; i < rest.size(); i += 2)
                indexes.append(*datagram::read_u16(rest, i));
            // Under the id that was asked for: if a newer cover has started
            // meanwhile, this resend stops before its first chunk.
            _start_cover_sending(*path, indexes, current_id);
        }
        return true;
    }
    return _handler ? _handler(type, payload) : true;
}

void SocketManager::_on_paired() {
    _shared->replace_socket(nullptr);
    _set_status(DEVICE_PAIRED, client_ip());
    _create_socket(false);
}

void SocketManager::send_typed(quint16 type, const QByteArray &payload) {
    const quint32 peer = _shared->peer.load();
    std::shared_ptr<UdpSocket> socket = _shared->current_socket();
    if (!socket || peer == 0)
        return;
    socket->send_to(peer, quint16(port.load()), datagram::typed(type, payload), nullptr);
}

void SocketManager::send_cover_file(const QString &path) {
    int id = 0;
    {
        std::lock_guard lock(_shared->path_mutex);
        if (_shared->last_sent_path == path)
            return;
        _shared->last_sent_path = path;
        id = _shared->cover_id.load();
        id = id > 100 ? 1 : id + 1;
        _shared->cover_id = id;
    }
    _start_cover_sending(path, {}, id);
}

void SocketManager::_start_cover_sending(const QString &path, QList<quint16> indexes, int id) {
    // The id is fixed here, not in the thread, so a cover whose thread starts
    // late can never go out under the id of the cover that replaced it.
    std::thread(&SocketManager::_send_cover_file, _shared, path, std::move(indexes), id,
                quint16(port.load()))
        .detach();
}

void SocketManager::_send_cover_file(std::shared_ptr<Shared> shared, QString path,
                                     QList<quint16> indexes, int thread_id, quint16 port_value) {
    // The path comes from a media player. Only a regular file that can be
    // sent at all is read: a device or a pipe would never end, and a file of
    // more than 65535 chunks is refused before it is loaded.
    const QFileInfo info(path);
    constexpr qint64 MAX_FILE_SIZE = qint64(0xffff) * MAX_UDP_SIZE;
    if (!info.isFile() || info.size() > MAX_FILE_SIZE)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(MAX_FILE_SIZE + 1);
    file.close();
    const qsizetype count = (bytes.size() + MAX_UDP_SIZE - 1) / MAX_UDP_SIZE;
    if (count > 0xffff)
        return;
    if (indexes.isEmpty()) {
        for (qsizetype i = 0; i < count; ++i)
            indexes.append(quint16(i));
    }
    auto send = [&](const QByteArray &datagram_bytes) {
        const quint32 peer = shared->peer.load();
        std::shared_ptr<UdpSocket> socket = shared->current_socket();
        if (!socket || peer == 0)
            return false;
        return socket->send_to(peer, port_value, datagram_bytes, nullptr);
    };
    for (quint16 index : indexes) {
        if (index >= count)
            return;
        if (shared->cover_id.load() != thread_id)
            break;
        QByteArray chunk;
        datagram::append_u16(chunk, COVER);
        datagram::append_u16(chunk, quint16(thread_id));
        datagram::append_u16(chunk, index);
        datagram::append_u16(chunk, quint16(count));
        chunk.append(bytes.mid(qsizetype(index) * MAX_UDP_SIZE, MAX_UDP_SIZE));
        if (!send(chunk))
            return;
        std::this_thread::sleep_for(shared->chunk_gap);
    }
    if (shared->cover_id.load() != thread_id)
        return;
    QByteArray terminator;
    datagram::append_u16(terminator, COVER);
    datagram::append_u16(terminator, quint16(thread_id));
    datagram::append_u16(terminator, quint16(count));
    datagram::append_u16(terminator, quint16(count));
    send(terminator);
}
