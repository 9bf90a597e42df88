/*
 * Runs the phone's end of a UDP link from one event loop. An incoming datagram goes from
 * _on_ready_read to _print_datagram, which logs it and passes it on to the summary counters and
 * the cover reassembly, while hellos drive the pairing. Pairing goes from idle through _pairing to
 * _paired, and reaching _paired starts the script once. Script and typed commands both end in
 * run_command and leave through _send, to the desktop address in _app. Results are written as
 * flushed lines of text that another program can follow.
 */
#include "phone_sim.h"

#include "link/datagram.h"
#include "link/socket_manager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <unistd.h>

// A value without an enum key still gets a printable name made of TYPE_ and its number, so the log
// can show datagrams the link does not define.
QString type_name(quint16 type) {
    const QMetaEnum e = QMetaEnum::fromType<SocketManager::Type>();
    const char *key = e.valueToKey(type);
    return key ? QString::fromLatin1(key) : QStringLiteral("TYPE_%1").arg(type);
}

// The number is tried first and needs no matching enum key, so undefined types can be sent on
// purpose; base 0 makes 0x10 and 16 the same. Names match in upper or lower case because the text
// is upper-cased before the lookup. A number above 0xffff falls through to the name lookup and
// ends as nullopt.
std::optional<quint16> type_from_text(const QString &text) {
    bool ok = false;
    const uint number = text.toUInt(&ok, 0);
    if (ok && number <= 0xffff)
        return quint16(number);
    const QMetaEnum e = QMetaEnum::fromType<SocketManager::Type>();
    const int value = e.keyToValue(text.toUpper().toLatin1().constData(), &ok);
    if (ok)
        return quint16(value);
    return std::nullopt;
}

namespace {

// How a datagram reached this host: to everyone, to one of its networks, or to it.
QString destination_kind(const QHostAddress &destination) {
    // Reducing the address to plain IPv4 lets one that arrives in IPv4-mapped IPv6 form compare
    // equal to the addresses below.
    const QHostAddress to(destination.toIPv4Address());
    if (to == QHostAddress(QHostAddress::Broadcast))
        return QStringLiteral("broadcast");
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            // Entries without a broadcast address, such as IPv6 ones, are passed over. On a
            // network with a 24-bit prefix the match is the address whose last byte is 255.
            if (!entry.broadcast().isNull() && entry.broadcast() == to)
                return QStringLiteral("subnet");
        }
    }
    return QStringLiteral("unicast");
}

} // namespace

PhoneSim::PhoneSim(Options options, QObject *parent)
    : QObject(parent), _options(std::move(options)), _out(stdout) {
    connect(&_socket, &QUdpSocket::readyRead, this, &PhoneSim::_on_ready_read);
}

bool PhoneSim::start() {
    // Binding comes first, since nothing below is of use without the port; main turns the false
    // into exit status 1. Binding to the IPv4 wildcard lets one socket take broadcasts as well as
    // datagrams sent straight to this host.
    if (!_socket.bind(QHostAddress::AnyIPv4, _options.port)) {
        _line(QStringLiteral("ERROR bind %1: %2").arg(_options.port).arg(_socket.errorString()));
        return false;
    }
    _line(QStringLiteral("LISTENING port=%1").arg(_options.port));
    if (!_options.covers_dir.isEmpty())
        QDir().mkpath(_options.covers_dir);
    if (!_options.peer.isEmpty()) {
        _app = QHostAddress(_options.peer);
        // A given peer skips the handshake, and being marked as paired keeps a later hello from
        // starting one. _run_script works with timers, so its commands go out once the event loop
        // runs, not from inside start().
        _paired = true;
        _run_script();
    }
    // 0 is a real limit here and quits as soon as the event loop gets to it; a negative value
    // means none.
    if (_options.exit_after_ms >= 0)
        QTimer::singleShot(_options.exit_after_ms, qApp, &QCoreApplication::quit);
    if (_options.summary) {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &PhoneSim::_print_summary);
        timer->start(1000);
        _since_summary.start();
    }
    return true;
}

QString PhoneSim::_stamp() const {
    // Wall-clock microseconds: comparable with timestamps taken on other hosts
    // of the test lab, which share this machine's clock.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Milliseconds with three decimals: 5004 µs prints as t=5.004. Without the zero padding the
    // remainder 4 would come out as t=5.4.
    return QStringLiteral("t=%1.%2").arg(us / 1000).arg(us % 1000, 3, 10, QLatin1Char('0'));
}

void PhoneSim::_line(const QString &text) {
    _out << text << '\n';
    // Standard output is buffered when it goes to a pipe or a file, so a reader would otherwise
    // get the lines late and in blocks.
    _out.flush();
}

void PhoneSim::_send(const QByteArray &data, const QHostAddress &to, const QString &what) {
    // _app is null until a hello, a pair command or --peer has set it, so a command given too
    // early is reported and not sent.
    if (to.isNull()) {
        _line(QStringLiteral("ERROR no desktop address yet for %1").arg(what));
        return;
    }
    // The destination port is the one this side is bound to, not the source port of an earlier
    // datagram.
    const qint64 n = _socket.writeDatagram(data, to, _options.port);
    // writeDatagram returns -1 on failure, which the size comparison catches as well.
    if (n != data.size()) {
        _line(QStringLiteral("ERROR send %1: %2").arg(what, _socket.errorString()));
        return;
    }
    _line(QStringLiteral("SENT %1 to=%2 hex=%3 %4")
              .arg(what, to.toString(), QString::fromLatin1(data.toHex()), _stamp()));
}

void PhoneSim::_send_pairing_request(const QHostAddress &to) {
    QByteArray data;
    datagram::append_u16(data, SocketManager::CONNECT_FROM_MOB);
    datagram::append_u16(data, _options.secret);
    _send(data, to, QStringLiteral("CONNECT_FROM_MOB"));
}

void PhoneSim::_send_pairing(const QHostAddress &to) {
    // The state is set before the request goes out, so the following direct hellos from this
    // address count towards the three. Another pair command passes through here again and leads to
    // a new PAIRED line, but a script that has started is not run twice.
    _app = to;
    _pairing = true;
    _unicast_hellos = 0;
    _send_pairing_request(to);
    // If the desktop never answers, give up waiting and go on anyway, so a
    // script still runs and shows what happens.
    QTimer::singleShot(5000, this, [this] { _mark_paired(); });
}

void PhoneSim::_on_pairing_hello() {
    // The desktop sends three hellos straight to us, 250 ms apart, then
    // re-creates its socket. By default the script waits out that pause too.
    if (++_unicast_hellos == 3)
        QTimer::singleShot(_options.pair_wait_ms, this, [this] { _mark_paired(); });
}

void PhoneSim::_mark_paired() {
    // Both the timer after the third hello and the five-second fallback end here. The first one
    // clears _pairing, and the other then returns without a second PAIRED line.
    if (!_pairing)
        return;
    _pairing = false;
    _paired = true;
    _line(QStringLiteral("PAIRED %1").arg(_app.toString()));
    _run_script();
}

void PhoneSim::_run_script() {
    if (_script_started)
        return;
    _script_started = true;
    int delay = 0;
    for (const QString &command : std::as_const(_options.script)) {
        const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
        // A sleep moves the start of what follows it. For the commands A, sleep 500, B, sleep 200,
        // C the timers are set to 0, 500 and 700 ms. They are all started together, so the delays
        // count from the start of the script.
        if (words.size() == 2 && words[0] == QLatin1String("sleep")) {
            delay += words[1].toInt();
            continue;
        }
        QTimer::singleShot(delay, this, [this, command] { run_command(command); });
    }
}

void PhoneSim::run_command(const QString &line) {
    // Repeated spaces yield no empty words, so an argument's index does not depend on the spacing,
    // and a blank line is ignored.
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString verb = words[0].toLower();
    // Appends the words from the given index on as 16-bit values. It stops at the first bad one,
    // when out may already hold earlier values, so callers must drop out on false. No words at all
    // counts as success, which lets a type be sent without arguments.
    auto u16_list = [&](int from, QByteArray &out) {
        for (int i = from; i < words.size(); ++i) {
            bool ok = false;
            const uint v = words[i].toUInt(&ok, 0);
            if (!ok || v > 0xffff)
                return false;
            datagram::append_u16(out, quint16(v));
        }
        return true;
    };

    if (verb == QLatin1String("quit")) {
        _line(QStringLiteral("BYE"));
        QCoreApplication::quit();
    } else if (verb == QLatin1String("pair")) {
        _send_pairing(words.size() > 1 ? QHostAddress(words[1]) : _app);
    } else if (verb == QLatin1String("ping") || verb == QLatin1String("cmd")) {
        const auto type = words.size() > 1 ? type_from_text(words[1]) : std::nullopt;
        QByteArray inner;
        if (!type || !u16_list(2, inner)) {
            _line(QStringLiteral("ERROR bad command: %1").arg(line));
            return;
        }
        // "ping TYPE 1 2" becomes the four values PING, TYPE, 1, 2, eight bytes in all; "cmd TYPE
        // 1 2" leaves out the leading PING and sends six.
        QByteArray data;
        if (verb == QLatin1String("ping"))
            datagram::append_u16(data, SocketManager::PING);
        datagram::append_u16(data, *type);
        data.append(inner);
        _send(data, _app,
              (verb == QLatin1String("ping") ? QStringLiteral("PING ") : QString()) +
                  type_name(*type));
    } else if (verb == QLatin1String("cover_lose")) {
        QByteArray data;
        datagram::append_u16(data, SocketManager::COVER_LOSE);
        if (!u16_list(1, data)) {
            _line(QStringLiteral("ERROR bad command: %1").arg(line));
            return;
        }
        _send(data, _app, QStringLiteral("COVER_LOSE"));
    } else if (verb == QLatin1String("raw")) {
        // Joining the words first lets the bytes be grouped freely: "raw 00 01" and "raw 0001"
        // send the same two bytes. fromHex skips characters that are not hex digits.
        const QByteArray data = QByteArray::fromHex(words.mid(1).join(QString()).toLatin1());
        _send(data, _app, QStringLiteral("RAW"));
    } else if (verb == QLatin1String("sleep")) {
        // Only meaningful in --send scripts; standard input is already paced.
    } else {
        _line(QStringLiteral("ERROR unknown command: %1").arg(line));
    }
}

void PhoneSim::_on_ready_read() {
    // Several datagrams can wait behind one readyRead, so the queue is emptied before returning;
    // one left unread could hold back the next signal.
    while (_socket.hasPendingDatagrams()) {
        const QNetworkDatagram received = _socket.receiveDatagram();
        if (!received.isValid())
            continue;
        const QByteArray data = received.data();
        // The plain IPv4 form is needed for the comparison with _app below and keeps the printed
        // address short.
        const QHostAddress from(received.senderAddress().toIPv4Address());
        // Only a hello's destination is told (and listing interfaces per
        // spectrum frame would cost the benchmarks).
        const QString to = datagram::read_u16(data, 0) == SocketManager::CONNECT_FROM_PC
                               ? destination_kind(received.destinationAddress())
                               : QStringLiteral("unicast");
        const bool broadcast = to != QLatin1String("unicast");
        _print_datagram(data, from, quint16(received.senderPort()), to);

        const auto type = datagram::read_u16(data, 0);
        if (type != SocketManager::CONNECT_FROM_PC)
            continue;
        // Worked out before the pairing below can begin, so the hello that starts a pairing is not
        // one of the three. Broadcast hellos and hellos from other hosts do not count either.
        const bool pairing_hello = _pairing && !broadcast && from == _app;
        if (pairing_hello)
            _on_pairing_hello();
        // Leaving here and not earlier means hellos are still printed and counted, so a pairing
        // started by the pair command completes without auto pairing.
        if (!_options.auto_pair)
            continue;
        // Later hellos get the bare request. Going through _send_pairing again would set the count
        // back to 0 on each hello, and the third would not be reached.
        if (!_paired && !_pairing)
            _send_pairing(from);
        else if (_options.answer_every_hello)
            _send_pairing_request(from);
    }
}

void PhoneSim::_print_datagram(const QByteArray &data, const QHostAddress &from, quint16 from_port,
                               const QString &to) {
    const auto type = datagram::read_u16(data, 0);
    QString text = QStringLiteral("RECV %1:%2 %3 len=%4")
                       .arg(from.toString())
                       .arg(from_port)
                       .arg(type ? type_name(*type) : QStringLiteral("SHORT"))
                       .arg(data.size());
    // Fewer than two bytes hold no type; such a datagram is logged as SHORT and takes no part in
    // the summary or the covers.
    if (!type) {
        _line(text + QStringLiteral(" hex=%1 %2").arg(QString::fromLatin1(data.toHex()), _stamp()));
        return;
    }
    switch (*type) {
    case SocketManager::CONNECT_FROM_PC:
        text +=
            QStringLiteral(" secret=%1 to=%2").arg(datagram::read_u16(data, 2).value_or(0)).arg(to);
        break;
    case SocketManager::VISUALIZER: {
        // Starting max at -1 lets a frame of zeros still set the peak to band 0. The strict
        // comparison keeps the first of equal bands: 3, 9, 9 gives peak=1 max=9, counted after the
        // two type bytes.
        int peak = 0, max = -1;
        QStringList bands;
        for (qsizetype i = 2; i < data.size(); ++i) {
            // char may be signed, and without the cast a band of 200 could be read as -56.
            const int v = quint8(data[i]);
            if (v > max) {
                max = v;
                peak = int(i - 2);
            }
            bands << QString::number(v);
        }
        text += QStringLiteral(" peak=%1 max=%2 bands=%3").arg(peak).arg(max).arg(bands.join(u','));
        break;
    }
    case SocketManager::META:
        text += QStringLiteral(" json=") + QString::fromUtf8(data.mid(2));
        break;
    case SocketManager::COVER: {
        const int id = datagram::read_u16(data, 2).value_or(-1);
        const int index = datagram::read_u16(data, 4).value_or(-1);
        const int count = datagram::read_u16(data, 6).value_or(-1);
        // The end of a cover is a bare 8-byte header whose index equals the count: with three
        // chunks, 0 to 2 carry data and 3 is the terminator.
        if (data.size() == 8 && index == count)
            text += QStringLiteral(" id=%1 terminator count=%2").arg(id).arg(count);
        else
            text += QStringLiteral(" id=%1 index=%2 count=%3").arg(id).arg(index).arg(count);
        break;
    }
    case SocketManager::PONG: {
        const auto inner = datagram::read_u16(data, 2);
        text += QStringLiteral(" inner=%1 hex=%2")
                    .arg(inner ? type_name(*inner) : QStringLiteral("-"),
                         QString::fromLatin1(data.toHex()));
        break;
    }
    case SocketManager::VISUALIZER_ZERO:
        break;
    default:
        text += QStringLiteral(" hex=%1").arg(QString::fromLatin1(data.toHex()));
        break;
    }
    // Printed before the cover is handled, so the RECV line of a terminator comes ahead of the
    // COVER_DONE or COVER_INCOMPLETE line it causes.
    _line(text + u' ' + _stamp());
    _count_for_summary(*type, data);
    if (*type == SocketManager::COVER)
        _on_cover(data);
}

void PhoneSim::_count_for_summary(quint16 type, const QByteArray &data) {
    if (type == SocketManager::VISUALIZER || type == SocketManager::VISUALIZER_ZERO) {
        ++_frames;
    } else if (type == SocketManager::META) {
        // Text that is not valid JSON gives an empty object. Title and artist then become empty,
        // and the summary leaves the track out.
        const QJsonObject meta = QJsonDocument::fromJson(data.mid(2)).object();
        _title = meta.value(QStringLiteral("tr")).toString();
        _artist = meta.value(QStringLiteral("ar")).toString();
        _play_state = meta.value(QStringLiteral("st")).toInt(-1);
    }
}

void PhoneSim::_print_summary() {
    // restart() returns the time since the last summary and begins the next interval, so the rate
    // follows the real time and not the nominal second: 90 frames in 1500 ms give 60 frames/s. The
    // lower bound of 1 ms rules out a division by zero.
    const double seconds = std::max<qint64>(1, _since_summary.restart()) / 1000.0;
    QString text = _paired ? QStringLiteral("phone: paired with %1").arg(_app.toString())
                           : QStringLiteral("phone: waiting for the desktop's hello");
    text += QStringLiteral(" | spectrum %1 frames/s").arg(qRound(_frames / seconds));
    text += QStringLiteral(" | covers %1").arg(_covers_done);
    if (!_title.isEmpty() || !_artist.isEmpty()) {
        // One arg call takes the three strings together, so a title that itself contains %1 or %2
        // is not taken for a place marker.
        text += QStringLiteral(" | %1: %2 - %3")
                    .arg(_play_state == 1   ? QStringLiteral("playing")
                         : _play_state == 0 ? QStringLiteral("paused")
                                            : QStringLiteral("now"),
                         _title, _artist);
    }
    _frames = 0;
    // On a terminal the line is rewritten in place; into a file, one per second.
    const bool tty = isatty(fileno(stderr)) == 1;
    const QByteArray line = text.toUtf8();
    // The carriage return goes back to the start of the line and the escape sequence clears it, so
    // a shorter text leaves no tail of a longer one.
    std::fprintf(stderr, tty ? "\r\033[K%s" : "%s\n", line.constData());
    std::fflush(stderr);
}

void PhoneSim::_on_cover(const QByteArray &data) {
    // The three reads below are dereferenced unchecked and need the full 8-byte header.
    if (data.size() < 8)
        return;
    const int id = *datagram::read_u16(data, 2);
    const int index = *datagram::read_u16(data, 4);
    const int count = *datagram::read_u16(data, 6);
    // The first datagram of an id creates its entry. The reference ends with the remove at the
    // bottom, so cover must not be used after that.
    Cover &cover = _covers[id];
    cover.count = count;
    const bool terminator = data.size() == 8 && index == count;
    if (!terminator) {
        // Storing by index makes the order of arrival irrelevant, and a chunk that comes twice
        // replaces itself.
        cover.chunks[index] = data.mid(8);
        return;
    }
    QStringList missing;
    // With a count of 4 and chunks 0, 1 and 3 stored, this reports missing=2. The entry is kept in
    // that case, so a resend of chunk 2 and another terminator complete the cover. A count of 0
    // has nothing missing and finishes with zero bytes.
    for (int i = 0; i < count; ++i) {
        if (!cover.chunks.contains(i))
            missing << QString::number(i);
    }
    if (!missing.isEmpty()) {
        _line(QStringLiteral("COVER_INCOMPLETE id=%1 count=%2 missing=%3")
                  .arg(id)
                  .arg(count)
                  .arg(missing.join(u',')));
        return;
    }
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += cover.chunks.value(i);
    QString file;
    if (!_options.covers_dir.isEmpty()) {
        file = QDir(_options.covers_dir).filePath(QStringLiteral("cover-%1.bin").arg(id));
        QFile out(file);
        // A failed or short write changes only the reported path; the size and the MD5 come from
        // the bytes in memory.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            file = QStringLiteral("(write failed)");
    }
    _line(QStringLiteral("COVER_DONE id=%1 count=%2 bytes=%3 md5=%4%5")
              .arg(id)
              .arg(count)
              .arg(bytes.size())
              .arg(QString::fromLatin1(
                       QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()),
                   file.isEmpty() ? QString() : QStringLiteral(" file=") + file));
    ++_covers_done;
    // A resend of the same id starts a fresh reassembly.
    _covers.remove(id);
}
