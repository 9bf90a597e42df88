#pragma once

// A small HTTP server on loopback for cover downloads: each path answers
// with a fixed body, paths marked as held answer only when released, and
// endless ones send their body again and again, without end.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class CoverServer : public QObject {
public:
    struct Route {
        QByteArray status = "200 OK";
        QByteArray type = "image/png";
        QByteArray body;
        bool held = false;
        bool endless = false;
    };

    CoverServer() {
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
        });
    }

    bool ok() const { return _server.isListening(); }
    QUrl url(const QString &path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path));
    }

    QHash<QString, Route> routes;
    int requests(const QString &path) const { return _requests.value(path); }

    // Answers every held request for the path.
    void release(const QString &path) {
        routes[path].held = false;
        const auto waiting = _held.values(path);
        _held.remove(path);
        for (const QPointer<QTcpSocket> &socket : waiting) {
            if (socket)
                _answer(socket, path);
        }
    }

private:
    void _read(QTcpSocket *socket) {
        _buffers[socket] += socket->readAll();
        if (!_buffers[socket].contains("\r\n\r\n"))
            return;
        const QByteArray line = _buffers.take(socket).split('\n').value(0);
        const QString path = QString::fromLatin1(line.split(' ').value(1));
        ++_requests[path];
        if (routes.value(path).held)
            _held.insert(path, socket);
        else
            _answer(socket, path);
    }

    void _answer(QTcpSocket *socket, const QString &path) {
        const Route route = routes.value(path, Route{"404 Not Found", "text/plain", "no", false});
        if (route.endless) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + route.type +
                          "\r\nConnection: close\r\n\r\n");
            // More each time the last went out; ends only with the client.
            // Paced by a timer: written straight from bytesWritten, a fast
            // reader keeps Windows' event dispatcher (wine's loopback) busy
            // with socket messages, so processEvents never returns to the
            // test's waits.
            const QByteArray body = route.body;
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket, body] {
                if (socket->bytesToWrite() >= body.size())
                    return;
                QTimer::singleShot(1, socket, [socket, body] {
                    if (socket->state() == QAbstractSocket::ConnectedState &&
                        socket->bytesToWrite() < body.size())
                        socket->write(body);
                });
            });
            socket->write(body);
            return;
        }
        socket->write("HTTP/1.1 " + route.status + "\r\nContent-Type: " + route.type +
                      "\r\nContent-Length: " + QByteArray::number(route.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + route.body);
        socket->disconnectFromHost();
    }

    QTcpServer _server;
    QHash<QTcpSocket *, QByteArray> _buffers;
    QMultiHash<QString, QPointer<QTcpSocket>> _held;
    QHash<QString, int> _requests;
};
