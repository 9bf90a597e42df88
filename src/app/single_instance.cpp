#include "app/single_instance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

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
    const QByteArray expected(MESSAGE);
    while (QLocalSocket *connection = server->nextPendingConnection()) {
        QByteArray received = connection->readAll();
        // The message may arrive in pieces; the whole exchange gets WAIT_MS.
        const QDeadlineTimer deadline(WAIT_MS);
        while (received.size() < expected.size() && !deadline.hasExpired() &&
               connection->waitForReadyRead(int(deadline.remainingTime())))
            received += connection->readAll();
        received += connection->readAll();

        if (received == expected)
            Q_EMIT activateRequested();
        connection->close();
        connection->deleteLater();
    }
}
