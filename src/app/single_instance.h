#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one instance of the application per user. The first start listens on
// a local socket; a later start connects, sends "activate" and learns that it
// should end. The running instance then emits activateRequested.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char MESSAGE[] = "activate";
    static constexpr int WAIT_MS = 200;

    // Uses server_name().
    explicit SingleInstance(QObject *parent = nullptr);
    SingleInstance(const QString &name, QObject *parent = nullptr);

    // The local server name for this user: APP_ID inside a folder only this
    // user can enter (Unix), or APP_ID qualified by the user (Windows pipes
    // share one namespace), so another account can neither activate nor block
    // this user's instance.
    static QString server_name();

    // Present only in the first instance.
    QLocalServer *server = nullptr;
    // True when another instance answered; the caller then ends the process.
    bool is_running = false;

Q_SIGNALS:
    void activateRequested();

private:
    void _on_new_connection();
    // Reads the connection's message as it arrives, for WAIT_MS at most, and
    // then closes it; the GUI thread never waits on a client.
    void _read_message(QLocalSocket *connection);
};
