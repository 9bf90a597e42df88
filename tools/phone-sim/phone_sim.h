#pragma once

#include "link/link_types.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTextStream>
#include <QUdpSocket>

// Plays the phone's side of the link: answers the desktop's hello with a
// pairing request, prints every datagram it receives, reassembles covers and
// sends whatever commands it is told to.
class PhoneSim : public QObject {
    Q_OBJECT
public:
    struct Options {
        quint16 port = LinkTypes::DEFAULT_PORT;
        quint16 secret = 0;
        bool auto_pair = true;
        // Answer every hello with a pairing request, also while pairing and
        // once paired, as some phones do.
        bool answer_every_hello = false;
        QString peer;       // send commands here without waiting for a hello
        QString covers_dir; // where reassembled covers are written
        QStringList script; // commands run once paired (or at once with --peer)
        int exit_after_ms = -1;
        bool summary = false;   // a one-line summary on standard error every second
        int pair_wait_ms = 400; // from the third direct hello to PAIRED and the script
    };

    explicit PhoneSim(Options options, QObject *parent = nullptr);
    bool start();

public Q_SLOTS:
    void run_command(const QString &line);

private:
    struct Cover {
        int count = -1;
        QMap<int, QByteArray> chunks;
    };

    void _on_ready_read();
    void _print_datagram(const QByteArray &data, const QHostAddress &from, quint16 from_port,
                         const QString &to);
    void _on_pairing_hello();
    void _mark_paired();
    void _on_cover(const QByteArray &data);
    void _send(const QByteArray &data, const QHostAddress &to, const QString &what);
    void _send_pairing(const QHostAddress &to);
    void _send_pairing_request(const QHostAddress &to);
    void _run_script();
    void _line(const QString &text);
    QString _stamp() const;
    void _count_for_summary(quint16 type, const QByteArray &data);
    void _print_summary();

    Options _options;
    QUdpSocket _socket;
    QTextStream _out;
    QHostAddress _app;
    bool _paired = false;
    bool _pairing = false;
    bool _script_started = false;
    int _unicast_hellos = 0;
    QHash<int, Cover> _covers;

    // What the summary shows.
    int _frames = 0; // spectrum frames since the last summary
    int _covers_done = 0;
    QString _title;
    QString _artist;
    int _play_state = -1;
    QElapsedTimer _since_summary;
};

// Type names of the link, both ways.
QString type_name(quint16 type);
std::optional<quint16> type_from_text(const QString &text);
