#include "app/single_instance.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <utility>

SingleInstance::SingleInstance(QObject *parent) : SingleInstance(server_name(), parent) {}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(WAIT_MS)) {
        socket.write(MESSAGE);
        socket.flush();
        socket.waitForBytesWritten(WAIT_MS);
        is_running = true;
        socket.disconnectFromServer();
        return;
    }

    server = new QLocalServer(this);
    // Only this user may connect, so nobody else can bring the window forward.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: whatever is left under the name is from an instance
    // that crashed. A failure here shows up as a failing listen below.
    QLocalServer::removeServer(name);
    // Without a server the application still runs; later starts just cannot
    // activate it.
    server->listen(name);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::_on_new_connection);
}

void SingleInstance::_on_new_connection() {
    while (QLocalSocket *connection = server->nextPendingConnection())
        _read_message(connection);
}

void SingleInstance::_read_message(QLocalSocket *connection) {
    // Each connection has a limit of its own: a client that sends nothing
    // holds nobody but itself.
    auto *limit = new QTimer(connection);
    limit->setSingleShot(true);
    auto received = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    const auto finish = [this, connection, received, done] {
        if (std::exchange(*done, true))
            return;
        *received += connection->readAll();
        if (*received == QByteArray(MESSAGE))
            Q_EMIT activateRequested();
        connection->close();
        connection->deleteLater();
    };
    const auto read = [connection, received, finish] {
        *received += connection->readAll();
        // The message may arrive in pieces; once it is all there, it is judged.
        if (received->size() >= qsizetype(sizeof MESSAGE) - 1)
            finish();
    };
    connect(connection, &QLocalSocket::readyRead, connection, read);
    connect(connection, &QLocalSocket::disconnected, connection, finish);
    connect(limit, &QTimer::timeout, connection, finish);
    limit->start(WAIT_MS);
    // What came before the connection was taken, and a client already gone.
    read();
    if (connection->state() != QLocalSocket::ConnectedState)
        finish();
}
