#pragma once

// The phone link: discovery by broadcast hello, pairing, the phone's commands,
// and every datagram sent to the phone (spectrum, metadata, cover chunks).
//
// Threads:
//
//  * The GUI thread (the thread that owns this object) calls connect_socket,
//    stop and the destructor; only it starts, stops and joins threads.
//    `port` is written there too (connect_socket reads it once per
//    session); `phone_address` at any time (the listener reads it for each
//    hello).
//
//  * The listener thread runs the passes: hellos while searching (to
//    255.255.255.255, to the broadcast address of each of the host's
//    networks, whose listing it also refreshes now and then, and to the
//    phone's address when the user gave one), receiving,
//    pairing (which re-creates the socket; a request that repeats a pairing
//    is dropped without using up a pass), and the command handler, which it
//    calls directly and which decides the PONG. The handler may block for a
//    while; the listener reads nothing meanwhile.
//
//  * The cover sender's one worker thread sends cover chunks (CoverSender).
//
//  * Any thread may call send_typed, send_record, send_cover_file, client_ip,
//    is_connected and get_status (the capture's reader sends spectrum frames
//    from its own thread; the GUI thread sends records).
//
//  * status_signal is emitted on the GUI thread: at once for the changes
//    connect_socket and stop make (stop's DISCONNECTED has been emitted when
//    it returns), queued for those the listener makes. Receivers see them in
//    the order they were made: a queued change that a later change on the
//    GUI thread has overtaken is dropped, and a listener that stop() has let
//    go changes and emits nothing more.
//
// stop returns within about Timing::stop_wait (twice that at worst) whatever
// the listener is doing: it ends the session at once (socket closed, peer
// forgotten, DISCONNECTED), then waits a bounded time for the listener and the
// cover worker. A listener still inside the command handler then (say, one
// waiting for the GUI thread) is let go: its command completes, its PONG and
// anything else it would still do are dropped, and it is joined at the next
// connect_socket or stop, or in the destructor.
//
// Locking: `_state_mutex` guards the socket, the session and every state
// change, and is held only around those field accesses and the posting of a
// status change: never across a send, a receive, a sleep, the socket factory,
// the command handler or a join.

#include "link/broadcast_targets.h"
#include "link/cover_sender.h"
#include "link/fit_record.h"
#include "link/link_thread.h"
#include "link/link_types.h"
#include "link/udp_socket.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class SocketManager : public QObject {
    Q_OBJECT
public:
    // The wire types and the states, named here as they always were.
    using Type = LinkTypes::Type;
    using enum LinkTypes::Type;
    using Status = LinkTypes::Status;
    using enum LinkTypes::Status;

    static constexpr int SOCKET_BUFFER_SIZE = 1024;
    static constexpr int MAX_UDP_SIZE = CoverSender::MAX_UDP_SIZE;
    static constexpr int DEFAULT_PORT = LinkTypes::DEFAULT_PORT;
    static constexpr quint32 BROADCAST_ADDRESS = 0xffffffffu;
    // The largest UDP datagram IPv4 carries.
    static constexpr qsizetype MAX_DATAGRAM_SIZE = 65507;
    // Datagrams read in one pass at most. Those that do not count (strangers,
    // and anything but a pairing request while searching) are dropped without
    // ending the pass; the bound keeps a flood from holding the listener.
    static constexpr int MAX_READS_PER_PASS = 1024;
    // The phone's datagrams kept while pairing and from the socket it replaces.
    static constexpr int MAX_BACKLOG = 64;
    // How often the socket is read during a pairing's pauses.
    static constexpr std::chrono::milliseconds PAIRING_READ_INTERVAL{25};

    using CommandHandler = std::function<bool(int type, const QByteArray &payload)>;

    // Pauses of the listener; tests shorten them.
    struct Timing {
        std::chrono::milliseconds search_delay{1000};
        std::chrono::milliseconds direct_delay{100};
        std::chrono::milliseconds pairing_hello_gap{250};
        std::chrono::milliseconds cover_chunk_gap{5};
        // How long stop() waits for the listener, and again for the cover worker.
        std::chrono::milliseconds stop_wait{400};
        // How long the list of the host's networks is kept before it is taken again.
        std::chrono::milliseconds broadcast_refresh{5000};
        // How long after a pairing a request from its phone still belongs to
        // it: about one search round.
        std::chrono::milliseconds same_pairing{1000};
    };

    // Searches every IPv4 network of this host (interface_broadcast_addresses).
    explicit SocketManager(CommandHandler handler, QObject *parent = nullptr);
    // `broadcasts` lists the directed broadcast addresses the search sends its
    // hello to besides 255.255.255.255; without it, only the latter.
    SocketManager(CommandHandler handler, Timing timing, UdpSocketFactory factory,
                  QObject *parent = nullptr);
    SocketManager(CommandHandler handler, Timing timing, UdpSocketFactory factory,
                  BroadcastTargets::Lister broadcasts, QObject *parent = nullptr);
    ~SocketManager() override;

    // Port for binding and as destination; connect_socket takes it for the
    // session it starts.
    std::atomic<int> port{DEFAULT_PORT};
    // The phone's address as the user gave it (host byte order; 0: none).
    // While searching, each hello also goes straight there. Written at any
    // time; the next hello uses it.
    std::atomic<quint32> phone_address{0};
    // The address in `text` when it can be a phone's (dotted IPv4, not
    // loopback, multicast or broadcast).
    static std::optional<quint32> phone_address_from_text(const QString &text);

    // The paired phone's address in dotted form, or empty.
    QString client_ip() const;

    void connect_socket();
    void stop();
    void send_typed(quint16 type, const QByteArray &payload = {});
    // Sends a record built by `encode` from `texts` and `whole`; a record that
    // would not fit one datagram goes out with its texts shortened until it
    // does, and without `whole` when they leave no room (fit_record).
    void send_record(quint16 type, const QStringList &texts, const RecordEncoder &encode,
                     const QStringList &whole = {});
    void send_cover_file(const QString &path);
    bool is_connected() const;
    Status get_status() const;
    // The status with the message it was announced with (why the link is
    // down, the phone's address once paired), for a window or a tray made
    // after the announcement. Any thread.
    std::pair<Status, QString> get_status_with_message() const;

Q_SIGNALS:
    void status_signal(SocketManager::Status status, const QString &message);

private Q_SLOTS:
    // On the GUI thread: emits the listener's changes queued in _posted.
    void _deliver_posted();

private:
    struct PostedChange {
        Status status;
        QString message;
        quint64 epoch;
    };

    // Lets the fuzzer feed single datagrams straight to the dispatcher.
    friend struct SocketManagerFuzzAccess;

    bool _create_socket(bool broadcast, quint64 session);
    void _on_listen(quint64 session);
    void _listen_pass(quint64 session);
    void _send_hello(quint64 session);
    // The number of networks that took the hello.
    int _send_network_hellos(UdpSocket &socket, const QByteArray &hello);
    void _pair(quint32 phone, quint64 session);
    void _on_paired(quint64 session);
    // A phone answers each hello it hears: one search round reaches it on
    // several addresses, and the pairing's own hellos reach it too. A request
    // from the phone being paired, or just paired, is that same pairing.
    bool _repeats_pairing(const ReceivedDatagram &datagram) const;
    void _handle_datagram(const ReceivedDatagram &datagram);
    void _handle_datagram(const ReceivedDatagram &datagram, quint64 session);
    bool _exec_auth_socket_command(int type, const QByteArray &payload);
    QString _open_failure_text(const SocketError &error) const;
    // Under _state_mutex: stores the state; posts its emission from a
    // listener, or keeps it for _emit_owner_changes on the GUI thread.
    void _set_status_locked(Status status, const QString &message = {});
    // After the lock is let go: emits the GUI thread's changes.
    void _emit_owner_changes();
    bool _set_status(quint64 session, Status status, const QString &message = {});
    bool _wait_or_stop(std::chrono::milliseconds delay, quint64 session);
    bool _pause_keeping_queued(std::chrono::milliseconds delay, quint64 session);
    bool _earns_a_pass(const ReceivedDatagram &datagram) const;
    std::optional<ReceivedDatagram> _next_datagram(quint64 session);
    void _keep_queued(UdpSocket &socket, quint64 session);
    std::shared_ptr<UdpSocket> _socket_of(quint64 session) const;
    std::shared_ptr<UdpSocket> _current_socket() const;
    bool _send_to_peer(const std::shared_ptr<UdpSocket> &socket, const QByteArray &datagram);
    void _reap_retired();

    CommandHandler _handler;
    Timing _timing;
    UdpSocketFactory _factory;

    mutable std::mutex _state_mutex;
    QString _status_message; // with _state_mutex
    std::condition_variable _wake; // with _state_mutex; a stop wakes the listener
    std::shared_ptr<UdpSocket> _socket;
    // Advanced by stop(): a listener of an older session touches nothing more.
    std::atomic<quint64> _session{0};
    std::atomic<Status> _status{DISCONNECTED};
    std::atomic<quint32> _peer{0}; // 0: no phone paired
    // The port of the current session, read from `port` by connect_socket.
    std::atomic<quint16> _session_port{0};
    // Until when a pairing request from _peer repeats its pairing.
    std::chrono::steady_clock::time_point _same_pairing_until{};
    std::atomic<int> _pass_delay_ms{1000};
    // Advanced by each change made on the GUI thread; a listener's queued
    // change from before is stale when it arrives.
    std::atomic<quint64> _epoch{0};
    QList<std::pair<Status, QString>> _owner_changes; // GUI thread only
    std::deque<PostedChange> _posted;                 // the listener's, under _state_mutex

    // Datagrams taken from a replaced socket, handled before the new one's.
    std::mutex _backlog_mutex;
    std::deque<ReceivedDatagram> _backlog;

    CoverSender _covers;
    BroadcastTargets _broadcasts; // used by the listener

    // GUI thread only. Last, so they are joined before the state above goes.
    std::vector<LinkThread> _retired;
    LinkThread _listener;
};
