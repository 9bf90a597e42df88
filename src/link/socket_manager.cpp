#include "link/socket_manager.h"

#include "link/datagram.h"
#include "link/interface_broadcasts.h"
#include "link/link_log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <exception>

using namespace std::chrono_literals;

namespace {

// Thrown while one datagram is handled to drop it without a PONG.
struct DropDatagram {};

bool is_pairing_request(const QByteArray &data) {
    return datagram::read_u16(data, 0) == SocketManager::CONNECT_FROM_MOB &&
           datagram::read_u16(data, 2) == datagram::SECRET_INT;
}

} // namespace

SocketManager::SocketManager(CommandHandler handler, QObject *parent)
    : SocketManager(std::move(handler), Timing{}, open_system_udp_socket,
                    interface_broadcast_addresses, parent) {}

SocketManager::SocketManager(CommandHandler handler, Timing timing, UdpSocketFactory factory,
                             QObject *parent)
    : SocketManager(std::move(handler), timing, std::move(factory), {}, parent) {}

SocketManager::SocketManager(CommandHandler handler, Timing timing, UdpSocketFactory factory,
                             BroadcastTargets::Lister broadcasts, QObject *parent)
    : QObject(parent), _handler(std::move(handler)), _timing(timing), _factory(std::move(factory)),
      _covers([this](const QByteArray &d) { return _send_to_peer(_current_socket(), d); },
              timing.cover_chunk_gap),
      _broadcasts(std::move(broadcasts), timing.broadcast_refresh) {
    qRegisterMetaType<SocketManager::Status>("SocketManager::Status");
    _pass_delay_ms = int(_timing.search_delay.count());
}

SocketManager::~SocketManager() {
    std::shared_ptr<UdpSocket> old;
    {
        std::lock_guard lock(_state_mutex);
        ++_session;
        old = std::exchange(_socket, nullptr);
        _peer = 0;
        _status = DISCONNECTED;
    }
    _wake.notify_all();
    if (old)
        old->close();
    _covers.stop(_timing.stop_wait);
    if (!_listener.join_for(_timing.stop_wait))
        qCWarning(lcLink) << "waiting for the listener to finish a phone command";
    // _listener and _retired join in their destructors, before anything they use goes.
}

QString SocketManager::client_ip() const {
    const quint32 peer = _peer.load();
    return peer ? datagram::ipv4_to_text(peer) : QString();
}

bool SocketManager::is_connected() const {
    return _status.load() != DISCONNECTED;
}

SocketManager::Status SocketManager::get_status() const {
    return _status.load();
}

std::pair<SocketManager::Status, QString> SocketManager::get_status_with_message() const {
    std::lock_guard lock(_state_mutex);
    return {_status.load(), _status_message};
}

std::optional<quint32> SocketManager::phone_address_from_text(const QString &text) {
    const std::optional<quint32> address = datagram::ipv4_from_text(text.trimmed());
    if (!address)
        return std::nullopt;
    // No phone lives at "this network" (0.x), on loopback or at a multicast,
    // reserved or broadcast address.
    const quint32 first = *address >> 24;
    if (first == 0 || first == 127 || first >= 224)
        return std::nullopt;
    return address;
}

void SocketManager::_set_status_locked(Status status, const QString &message) {
    _status = status;
    _status_message = message;
    if (QThread::currentThread() == thread()) {
        // Emitted at once, after the lock is let go. What a listener posted
        // before is older than this change and is dropped when it arrives.
        ++_epoch;
        _owner_changes.append({status, message});
        return;
    }
    // Queued under the lock, so listener changes arrive in the order they
    // were made; none of a session that stop() ended is queued after it. The
    // change itself stays in _posted (guarded by the lock) rather than in the
    // posted event, so the hand-over is visible to ThreadSanitizer too.
    _posted.push_back({status, message, _epoch.load()});
    QMetaObject::invokeMethod(this, "_deliver_posted", Qt::QueuedConnection);
}

void SocketManager::_deliver_posted() {
    QList<std::pair<Status, QString>> changes;
    {
        std::lock_guard lock(_state_mutex);
        for (const PostedChange &change : _posted) {
            if (change.epoch == _epoch.load())
                changes.append({change.status, change.message});
        }
        _posted.clear();
    }
    for (const auto &[status, message] : changes)
        Q_EMIT status_signal(status, message);
}

void SocketManager::_emit_owner_changes() {
    if (QThread::currentThread() != thread())
        return;
    const QList<std::pair<Status, QString>> changes = std::exchange(_owner_changes, {});
    for (const auto &[status, message] : changes)
        Q_EMIT status_signal(status, message);
}

bool SocketManager::_set_status(quint64 session, Status status, const QString &message) {
    {
        std::lock_guard lock(_state_mutex);
        if (_session.load() != session)
            return false;
        _set_status_locked(status, message);
    }
    _emit_owner_changes();
    return true;
}

std::shared_ptr<UdpSocket> SocketManager::_current_socket() const {
    std::lock_guard lock(_state_mutex);
    return _socket;
}

std::shared_ptr<UdpSocket> SocketManager::_socket_of(quint64 session) const {
    std::lock_guard lock(_state_mutex);
    return _session.load() == session ? _socket : nullptr;
}

bool SocketManager::_send_to_peer(const std::shared_ptr<UdpSocket> &socket,
                                  const QByteArray &datagram) {
    const quint32 peer = _peer.load();
    if (!socket || peer == 0)
        return false;
    return socket->send_to(peer, _session_port.load(), datagram, nullptr);
}

void SocketManager::_reap_retired() {
    std::erase_if(_retired, [](LinkThread &t) { return t.join_for(0ms); });
}

void SocketManager::connect_socket() {
    if (_status.load() != DISCONNECTED)
        return;
    _reap_retired();
    const quint64 session = _session.load();
    const int requested = port.load();
    if (requested < 1 || requested > 65535) {
        _set_status(session, DISCONNECTED, tr("Socket port is not valid"));
        return;
    }
    // Read once: the session binds, re-binds when pairing and sends on this
    // port whatever `port` becomes meanwhile.
    _session_port = quint16(requested);
    if (_create_socket(true, session) && !_listener.joinable())
        _listener = LinkThread([this, session] { _on_listen(session); });
}

bool SocketManager::_create_socket(bool broadcast, quint64 session) {
    SocketError error;
    std::shared_ptr<UdpSocket> socket = _factory(_session_port.load(), broadcast, &error);
    std::shared_ptr<UdpSocket> old;
    bool current = true;
    {
        std::lock_guard lock(_state_mutex);
        if (_session.load() != session) {
            current = false;
        } else if (!socket) {
            old = std::exchange(_socket, nullptr);
            _set_status_locked(DISCONNECTED, _open_failure_text(error));
        } else {
            old = std::exchange(_socket, socket);
            _pass_delay_ms = int((broadcast ? _timing.search_delay : _timing.direct_delay).count());
            _set_status_locked(broadcast ? BROADCAST_CONNECTED : DIRECT_CONNECTED);
        }
    }
    _emit_owner_changes();
    if (old)
        old->close();
    if (!current) {
        // stop() came while the socket was being made: it must not outlive the session.
        if (socket)
            socket->close();
        return false;
    }
    return socket != nullptr;
}

QString SocketManager::_open_failure_text(const SocketError &error) const {
    // The commonest failure, and the system's words for it say nothing of
    // the way out.
    if (error.address_in_use) {
        return tr("Port %1 is taken by another program.\n\n"
                  "Choose another port in the main window (the phone app must use the same "
                  "port), or close the other program, then connect again.")
            .arg(_session_port.load());
    }
    return QStringLiteral("[Errno %1] %2").arg(error.code).arg(error.text);
}

void SocketManager::stop() {
    std::shared_ptr<UdpSocket> old;
    {
        std::lock_guard lock(_state_mutex);
        ++_session;
        old = std::exchange(_socket, nullptr);
        _peer = 0;
        _set_status_locked(DISCONNECTED);
    }
    _emit_owner_changes();
    _wake.notify_all();
    if (old)
        old->close();
    {
        std::lock_guard lock(_backlog_mutex);
        _backlog.clear();
    }
    _covers.stop(_timing.stop_wait);
    // Never an unbounded wait here: the listener may be inside a command that
    // waits for this very thread.
    if (!_listener.join_for(_timing.stop_wait)) {
        qCInfo(lcLink) << "stop: the listener is still busy; it is joined later";
        _retired.push_back(std::move(_listener));
    }
    _listener = LinkThread();
    _reap_retired();
}

bool SocketManager::_wait_or_stop(std::chrono::milliseconds delay, quint64 session) {
    std::unique_lock lock(_state_mutex);
    return !_wake.wait_for(lock, delay, [&] { return _session.load() != session; });
}

void SocketManager::_send_hello(quint64 session) {
    std::shared_ptr<UdpSocket> socket = _socket_of(session);
    if (!socket)
        return;
    const quint32 peer = _peer.load();
    QByteArray hello;
    datagram::append_u16(hello, CONNECT_FROM_PC);
    datagram::append_u16(hello, datagram::SECRET_INT);
    SocketError error;
    const bool sent =
        socket->send_to(peer ? peer : BROADCAST_ADDRESS, _session_port.load(), hello, &error);
    if (peer == 0) {
        // A host whose networks have no default route cannot send to
        // 255.255.255.255, yet a phone on one of them still hears that
        // network's own broadcast: the search ends only when no hello could be sent.
        const int reached = _send_network_hellos(*socket, hello);
        if (!sent && reached > 0) {
            qCDebug(lcLink) << "hello to 255.255.255.255 not sent:" << error.text;
            return;
        }
    }
    if (sent)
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
        std::lock_guard lock(_state_mutex);
        if (_session.load() == session && _socket == socket) {
            _socket.reset();
            _set_status_locked(DISCONNECTED, message);
        }
    }
    _emit_owner_changes();
    socket->close();
}

int SocketManager::_send_network_hellos(UdpSocket &socket, const QByteArray &hello) {
    // 255.255.255.255 leaves by the default route alone; a phone on another
    // of the host's networks (a second card, a LAN beside a VPN) hears these.
    // A phone the user named is called straight as well: some networks pass
    // no broadcasts between their Wi-Fi and wired hosts. A network that has
    // gone since it was listed, or a named phone out of reach, must not end
    // the search.
    const quint16 to_port = _session_port.load();
    QList<quint32> targets = _broadcasts.current();
    if (const quint32 named = phone_address.load(); named != 0 && !targets.contains(named))
        targets.append(named);
    int sent = 0;
    for (const quint32 address : std::as_const(targets)) {
        SocketError error;
        if (socket.send_to(address, to_port, hello, &error)) {
            ++sent;
        } else {
            qCDebug(lcLink) << "hello to" << datagram::ipv4_to_text(address)
                            << "not sent:" << error.text;
        }
    }
    return sent;
}

void SocketManager::_on_listen(quint64 session) {
    while (_session.load() == session) {
        if (_peer.load() == 0)
            _send_hello(session);
        _listen_pass(session);
        if (!_wait_or_stop(std::chrono::milliseconds(_pass_delay_ms.load()), session))
            break;
    }
}

bool SocketManager::_earns_a_pass(const ReceivedDatagram &received) const {
    if (is_pairing_request(received.data))
        return !_repeats_pairing(received);
    const quint32 peer = _peer.load();
    return peer != 0 && received.sender_ip == peer;
}

bool SocketManager::_repeats_pairing(const ReceivedDatagram &received) const {
    std::lock_guard lock(_state_mutex);
    return _peer.load() != 0 && received.sender_ip == _peer.load() &&
           std::chrono::steady_clock::now() < _same_pairing_until;
}

std::optional<ReceivedDatagram> SocketManager::_next_datagram(quint64 session) {
    {
        std::lock_guard lock(_backlog_mutex);
        if (_session.load() != session)
            return std::nullopt;
        if (!_backlog.empty()) {
            ReceivedDatagram next = std::move(_backlog.front());
            _backlog.pop_front();
            return next;
        }
    }
    std::shared_ptr<UdpSocket> socket = _socket_of(session);
    if (!socket)
        return std::nullopt;
    return socket->receive(SOCKET_BUFFER_SIZE);
}

void SocketManager::_listen_pass(quint64 session) {
    // One datagram that counts per pass, so the phone's keep their pacing;
    // whatever else is queued ahead of it is read and dropped on the way.
    for (int reads = 0; reads < MAX_READS_PER_PASS && _session.load() == session; ++reads) {
        std::optional<ReceivedDatagram> received = _next_datagram(session);
        if (!received)
            return;
        if (!_earns_a_pass(*received))
            continue;
        _handle_datagram(*received, session);
        return;
    }
}

void SocketManager::_keep_queued(UdpSocket &socket, quint64 session) {
    for (int reads = 0; reads < MAX_READS_PER_PASS; ++reads) {
        std::optional<ReceivedDatagram> received = socket.receive(SOCKET_BUFFER_SIZE);
        if (!received)
            return;
        if (!_earns_a_pass(*received))
            continue;
        // stop() clears the backlog after it ends the session: nothing of an
        // ended session may slip in afterwards.
        std::lock_guard lock(_backlog_mutex);
        if (_session.load() != session)
            return;
        if (_backlog.size() < size_t(MAX_BACKLOG))
            _backlog.push_back(std::move(*received));
    }
}

bool SocketManager::_pause_keeping_queued(std::chrono::milliseconds delay, quint64 session) {
    // Under a flood the receive queue fills within a pairing's pauses, and
    // the system then drops what the phone sends: keep reading meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + delay;
    for (;;) {
        if (std::shared_ptr<UdpSocket> socket = _socket_of(session))
            _keep_queued(*socket, session);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return true;
        if (!_wait_or_stop(std::min(left, PAIRING_READ_INTERVAL), session))
            return false;
    }
}

void SocketManager::_handle_datagram(const ReceivedDatagram &received) {
    _handle_datagram(received, _session.load());
}

void SocketManager::_handle_datagram(const ReceivedDatagram &received, quint64 session) {
    const QByteArray &data = received.data;
    try {
        const std::optional<quint16> type = datagram::read_u16(data, 0);
        if (!type)
            return;
        if (*type == CONNECT_FROM_MOB) {
            if (is_pairing_request(data) && !_repeats_pairing(received))
                _pair(received.sender_ip, session);
            return;
        }
        const quint32 peer = _peer.load();
        if (peer == 0 || received.sender_ip != peer || _session.load() != session)
            return;
        if (*type == PING) {
            const std::optional<quint16> inner = datagram::read_u16(data, 2);
            if (!inner)
                return;
            // The command may take a while; a stop meanwhile drops its answer.
            if (_exec_auth_socket_command(*inner, data.mid(4)))
                _send_to_peer(_socket_of(session), datagram::typed(PONG, data.mid(2)));
            return;
        }
        _exec_auth_socket_command(*type, data.mid(2));
    } catch (const DropDatagram &) {
    } catch (const std::exception &e) {
        qCWarning(lcLink) << "dropped a datagram from the phone:" << e.what();
    } catch (...) {
        qCWarning(lcLink) << "dropped a datagram from the phone";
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
        QList<quint16> indexes;
        for (qsizetype i = 0; i < rest.size(); i += 2)
            indexes.append(*datagram::read_u16(rest, i));
        _covers.resend(id, indexes);
        return true;
    }
    return _handler ? _handler(type, payload) : true;
}

void SocketManager::_pair(quint32 phone, quint64 session) {
    {
        std::lock_guard lock(_state_mutex);
        if (_session.load() != session)
            return;
        _peer = phone;
        _same_pairing_until = std::chrono::steady_clock::time_point::max();
    }
    _covers.forget_last_path();
    bool paused = true;
    for (int i = 0; i < 3 && paused; ++i) {
        _send_hello(session);
        paused = _pause_keeping_queued(_timing.pairing_hello_gap, session);
    }
    if (paused)
        _on_paired(session);
    std::lock_guard lock(_state_mutex);
    if (_session.load() == session)
        _same_pairing_until = std::chrono::steady_clock::now() + _timing.same_pairing;
}

void SocketManager::_on_paired(quint64 session) {
    std::shared_ptr<UdpSocket> old;
    {
        std::lock_guard lock(_state_mutex);
        if (_session.load() != session)
            return;
        old = std::exchange(_socket, nullptr);
        _set_status_locked(DEVICE_PAIRED, client_ip());
    }
    _emit_owner_changes();
    // What the phone sent since its pairing request waits on the old socket:
    // taken along rather than closed away (the new one cannot be bound first,
    // as the port is not shared).
    if (old) {
        _keep_queued(*old, session);
        old->close();
    }
    _create_socket(false, session);
}

void SocketManager::send_typed(quint16 type, const QByteArray &payload) {
    _send_to_peer(_current_socket(), datagram::typed(type, payload));
}

void SocketManager::send_record(quint16 type, const QStringList &texts, const RecordEncoder &encode,
                                const QStringList &whole) {
    const std::optional<QByteArray> payload =
        fit_record(texts, MAX_DATAGRAM_SIZE - 2, encode, whole);
    if (!payload) {
        qCWarning(lcLink) << "a record of type" << type << "cannot fit one datagram";
        return;
    }
    send_typed(type, *payload);
}

void SocketManager::send_cover_file(const QString &path) {
    _covers.send_file(path);
}
