#pragma once

#include "link/udp_socket.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The phone link: discovery by broadcast hello, pairing, the phone's commands,
// and every datagram sent to the phone (spectrum, metadata, cover chunks).
class SocketManager : public QObject {
    Q_OBJECT
public:
    enum Type : quint16 {
        PONG = 1,
        COVER = 2,
        VISUALIZER = 3,
        VISUALIZER_ZERO = 4,
        CONNECT_FROM_PC = 5,
        CONNECT_FROM_MOB = 6,
        SET_SOURCE_TYPE = 7,
        PING = 8,
        COMMAND_PLAY = 10,
        COMMAND_NEXT = 11,
        COMMAND_PREV = 12,
        COMMAND_HI = 14,
        META = 15,
        COVER_LOSE = 16,
    };
    Q_ENUM(Type)

    enum Status {
        DISCONNECTED = 0,
        BROADCAST_CONNECTED = 1,
        DEVICE_PAIRED = 10,
        DIRECT_CONNECTED = 20,
    };
    Q_ENUM(Status)

    static constexpr int SOCKET_BUFFER_SIZE = 1024;
    static constexpr int MAX_UDP_SIZE = 1400;
    static constexpr quint16 SECRET_INT = TAV_SECRET_INT;
    static constexpr int DEFAULT_PORT = 49251;
    static constexpr quint32 BROADCAST_ADDRESS = 0xffffffffu;

    using CommandHandler = std::function<bool(int type, const QByteArray &payload)>;

    // Pauses of the listener; tests shorten them.
    struct Timing {
        std::chrono::milliseconds search_delay{1000};
        std::chrono::milliseconds direct_delay{100};
        std::chrono::milliseconds pairing_hello_gap{250};
        std::chrono::milliseconds cover_chunk_gap{5};
    };

    explicit SocketManager(CommandHandler handler, QObject *parent = nullptr);
    SocketManager(CommandHandler handler, Timing timing, UdpSocketFactory factory,
                  QObject *parent = nullptr);
    ~SocketManager() override;

    // Port for binding and as destination; written before connect_socket.
    std::atomic<int> port{DEFAULT_PORT};

    // The paired phone's address in dotted form, or empty.
    QString client_ip() const;

    void connect_socket();
    void stop();
    void send_typed(quint16 type, const QByteArray &payload = {});
    void send_cover_file(const QString &path);
    bool is_connected() const;
    Status get_status() const;

Q_SIGNALS:
    void status_signal(SocketManager::Status status, const QString &message);

private:
    // Lets the fuzzer feed single datagrams straight to the dispatcher.
    friend struct SocketManagerFuzzAccess;

    struct Shared;

    void _create_socket(bool broadcast);
    void _on_listen();
    void _send_hello();
    void _on_paired();
    void _handle_datagram(const ReceivedDatagram &datagram);
    bool _exec_auth_socket_command(int type, const QByteArray &payload);
    bool _validate_port() const;
    void _set_status(Status status, const QString &message = {});
    bool _wait_or_stop(std::chrono::milliseconds delay);
    void _close_socket();
    void _start_cover_sending(const QString &path, QList<quint16> indexes, int id);
    static void _send_cover_file(std::shared_ptr<Shared> shared, QString path,
                                 QList<quint16> indexes, int thread_id, quint16 port);

    CommandHandler _handler;
    Timing _timing;
    UdpSocketFactory _factory;
    std::shared_ptr<Shared> _shared;

    std::atomic<Status> _status{DISCONNECTED};
    std::atomic<int> _pass_delay_ms{1000};

    std::mutex _thread_mutex; // guards _listener (GUI thread vs. destructor)
    std::thread _listener;
    std::atomic<bool> _listener_running{false};
    std::atomic<bool> _stop_request{false};
    std::mutex _wake_mutex;
    std::condition_variable _wake;
};
