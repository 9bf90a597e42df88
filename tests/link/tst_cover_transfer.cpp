#include "cover_image_bytes.h"
#include "fake_udp_socket.h"
#include "link/datagram.h"
#include "link/socket_manager.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <set>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace std::chrono_literals;

namespace {

constexpr quint32 PHONE = 0x0a000002; // 10.0.0.2
constexpr quint16 PORT = SocketManager::DEFAULT_PORT;

// Builds consecutive 16-bit fields: u16s({COVER_LOSE, 2, 1}) is a six-byte request for chunk 1 of
// cover 2.
QByteArray u16s(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        datagram::append_u16(out, quint16(v));
    return out;
}

struct CoverDatagram {
    int id = 0, index = 0, count = 0;
    QByteArray chunk;
    // "2:1/3+1400" for a chunk, "2:end/3" for a terminator
    QString text() const {
        // A terminator carries the count as its index and has no data, so the single datagram of
        // an empty file, index 0 of 0, reads "2:end/0".
        if (index == count && chunk.isEmpty())
            return QStringLiteral("%1:end/%2").arg(id).arg(count);
        return QStringLiteral("%1:%2/%3+%4").arg(id).arg(index).arg(count).arg(chunk.size());
    }
};


// Counts every send attempt, failed or not, so a test can tell when a cover
// thread has tried.
class CountingSocket : public UdpSocket {
public:
    CountingSocket(std::shared_ptr<UdpSocket> inner, std::atomic<int> &attempts)
        : _inner(std::move(inner)), _attempts(attempts) {}
    bool send_to(quint32 ip, quint16 port, const QByteArray &data, SocketError *error) override {
        ++_attempts;
        return _inner->send_to(ip, port, data, error);
    }
    std::optional<ReceivedDatagram> receive(int max_bytes) override {
        return _inner->receive(max_bytes);
    }
    void close() override { _inner->close(); }

private:
    std::shared_ptr<UdpSocket> _inner;
    // Refers to the test object's counter, which is still there when cleanup drops the link.
    // Atomic because a sending thread writes it while the test reads.
    std::atomic<int> &_attempts;
};

} // namespace

class TestCoverTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::shared_ptr<FakeNetwork> _net;
    std::unique_ptr<SocketManager> _link;
    // Not reset between tests, so a test has to compare against a value it took beforehand.
    std::atomic<int> _attempts{0};

    // Short delays keep the run fast. With the default gap of zero the chunks follow each other
    // directly; a test that must step in halfway passes a longer one.
    void make_link(std::chrono::milliseconds chunk_gap = 0ms) {
        SocketManager::Timing t;
        t.search_delay = 20ms;
        t.direct_delay = 5ms;
        t.pairing_hello_gap = 5ms;
        t.cover_chunk_gap = chunk_gap;
        UdpSocketFactory counting = [this, inner = _net->factory()](quint16 port, bool broadcast,
                                                                    SocketError *error) {
            std::shared_ptr<UdpSocket> socket = inner(port, broadcast, error);
            // A failed open has to stay null; a wrapper around null would pass for a working
            // socket and crash on its first use.
            return socket ? std::make_shared<CountingSocket>(socket, _attempts) : socket;
        };
        _link = std::make_unique<SocketManager>([](int, const QByteArray &) { return true; }, t,
                                                counting);
        _link->port = PORT;
        _link->connect_socket();
    }

    // Plays the phone's side of pairing: the connect request followed by the secret, from PHONE's
    // address. What the link sent meanwhile is cleared, so that later counts start from zero.
    void pair() {
        QByteArray request;
        datagram::append_u16(request, SocketManager::CONNECT_FROM_MOB);
        datagram::append_u16(request, datagram::SECRET_INT);
        _net->deliver(request, PHONE);
        QTRY_COMPARE(_link->get_status(), SocketManager::DIRECT_CONNECTED);
        _net->clear_sent();
    }

    // Writing to a name already used replaces the content. The file is closed, and so flushed,
    // before the caller gets the path. It ends the run with qFatal because QVERIFY cannot return
    // from a function that has a result.
    QString file(const QString &name, const QByteArray &content) {
        const QString path = _dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QList<CoverDatagram> covers() {
        QList<CoverDatagram> out;
        for (const SentDatagram &d : _net->sent_snapshot()) {
            if (datagram::read_u16(d.data, 0) != SocketManager::COVER)
                continue;
            // The check macros leave by a plain return, which a function returning a list cannot
            // do, so they get a void lambda. A failed check marks the test as failed but only
            // leaves the lambda.
            [&] {
                QCOMPARE(d.ip, PHONE);
                QCOMPARE(d.port, PORT);
                QVERIFY(d.data.size() >= 8);
            }();
            // The header is four 16-bit fields, at offset 0 the type, 2 the id, 4 the index and 6
            // the count; the chunk starts at byte 8.
            out.append({*datagram::read_u16(d.data, 2), *datagram::read_u16(d.data, 4),
                        *datagram::read_u16(d.data, 6), d.data.mid(8)});
        }
        return out;
    }

    QStringList cover_texts() {
        QStringList out;
        for (const CoverDatagram &c : covers())
            out << c.text();
        return out;
    }

    // Waits until `count` cover datagrams went out, then a little longer to
    // catch any that should not have.
    QStringList wait_covers(int count) {
        // Running out of time is no failure here: the caller gets what did arrive, and its
        // comparison then shows the difference. The count takes in everything since the last
        // clear_sent, not just what is new since the previous wait.
        QDeadlineTimer deadline(5000);
        while (covers().size() < count && !deadline.hasExpired())
            QTest::qWait(5);
        QTest::qWait(60);
        return cover_texts();
    }

    // Sends a datagram from the phone and waits until the listener took it.
    void from_phone(const QByteArray &data) {
        _net->deliver(data, PHONE);
        QTRY_VERIFY(_net->inbox_empty());
        QTest::qWait(60);
    }

    // Each PONG without its two-byte type, as hex, to compare with the message the phone had
    // wrapped in its PING.
    QStringList pongs() {
        QStringList out;
        for (const SentDatagram &d : _net->sent_snapshot()) {
            if (datagram::read_u16(d.data, 0) == SocketManager::PONG)
                out << QString::fromLatin1(d.data.mid(2).toHex());
        }
        return out;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(_dir.isValid());
        _net = std::make_shared<FakeNetwork>();
    }
    // Runs after a failed test too, so no link carries over into the next one.
    void cleanup() { _link.reset(); }

    void chunks_and_terminator() {
        make_link();
        pair();
        const QByteArray content = cover_image_bytes(3000);
        _link->send_cover_file(file("c.bin", content));
        QCOMPARE(wait_covers(4), (QStringList{"2:0/3+1400", "2:1/3+1400", "2:2/3+200", "2:end/3"}));
        QByteArray joined;
        QList<int> sizes;
        for (const SentDatagram &d : _net->sent_snapshot())
            sizes << int(d.data.size());
        QCOMPARE(sizes, (QList<int>{1408, 1408, 208, 8}));
        for (const CoverDatagram &c : covers())
            joined += c.chunk;
        QCOMPARE(joined, content);
    }

    void sizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: no image") << 0 << QStringList();
        QTest::newRow("one byte: no image") << 1 << QStringList();
        QTest::newRow("the smallest image") << 3 << QStringList{"2:0/1+3", "2:end/1"};
        QTest::newRow("exactly one chunk") << 1400 << QStringList{"2:0/1+1400", "2:end/1"};
        QTest::newRow("one byte more") << 1401 << QStringList{"2:0/2+1400", "2:1/2+1", "2:end/2"};
    }

    void sizes() {
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        make_link();
        pair();
        _link->send_cover_file(file("s.bin", cover_image_bytes(size)));
        QCOMPARE(wait_covers(expected.size()), expected);
    }

    void same_path_is_sent_once() {
        make_link();
        pair();
        const QString a = file("a.bin", cover_image_bytes(10));
        const QString b = file("b.bin", cover_image_bytes(20));
        _link->send_cover_file(a);
        _link->send_cover_file(a);
        QCOMPARE(wait_covers(2), (QStringList{"2:0/1+10", "2:end/1"}));
        _link->send_cover_file(b);
        wait_covers(4);
        _link->send_cover_file(a);
        QCOMPARE(wait_covers(6), (QStringList{"2:0/1+10", "2:end/1", "3:0/1+20", "3:end/1",
                                              "4:0/1+10", "4:end/1"}));
    }

    void ids_wrap_after_101() {
        make_link();
        pair();
        // Paths that do not exist still advance the id; their threads end at once.
        for (int id = 2; id <= 100; ++id)
            _link->send_cover_file(_dir.filePath(QStringLiteral("missing-%1").arg(id)));
        _link->send_cover_file(file("w101.bin", cover_image_bytes(5)));
        QCOMPARE(wait_covers(2), (QStringList{"101:0/1+5", "101:end/1"}));
        _link->send_cover_file(file("w1.bin", cover_image_bytes(6)));
        wait_covers(4);
        _link->send_cover_file(file("w2.bin", cover_image_bytes(7)));
        QCOMPARE(wait_covers(6), (QStringList{"101:0/1+5", "101:end/1", "1:0/1+6", "1:end/1",
                                              "2:0/1+7", "2:end/1"}));
    }

    void newer_cover_stops_the_older() {
        make_link(20ms);
        pair();
        _link->send_cover_file(file("big.bin", cover_image_bytes(40 * 1400)));
        QTRY_VERIFY(covers().size() >= 2);
        _link->send_cover_file(file("small.bin", cover_image_bytes(1500)));
        QTRY_VERIFY_WITH_TIMEOUT(cover_texts().contains("3:end/2"), 5000);
        QTest::qWait(100);
        const QList<CoverDatagram> all = covers();
        int first_of_3 = -1, last_of_2 = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].id == 3 && first_of_3 < 0)
                first_of_3 = i;
            if (all[i].id == 2)
                last_of_2 = i;
        }
        // The old cover's thread sees the new id before its next chunk: at
        // most the chunk it was already sending overlaps, and no terminator.
        QVERIFY2(last_of_2 <= first_of_3, qPrintable(cover_texts().join(u' ')));
        QVERIFY(!cover_texts().contains("2:end/40"));
        QVERIFY(cover_texts().filter(QStringLiteral("2:")).size() < 40);
        QCOMPARE(cover_texts().filter(QStringLiteral("3:")),
                 (QStringList{"3:0/2+1400", "3:1/2+100", "3:end/2"}));
    }

    void lost_chunks_are_resent_data() {
        QTest::addColumn<QByteArray>("request"); // COVER_LOSE payload after the id
        QTest::addColumn<QStringList>("resent");
        QTest::newRow("1 then 0") << u16s({1, 0})
                                  << QStringList{"2:1/3+1400", "2:0/3+1400", "2:end/3"};
        QTest::newRow("repeated index: once")
            << u16s({2, 2, 1, 2}) << QStringList{"2:2/3+200", "2:1/3+1400", "2:end/3"};
        QTest::newRow("beyond the count ends it") << u16s({0, 5, 1}) << QStringList{"2:0/3+1400"};
    }

    void lost_chunks_are_resent() {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, resent);
        make_link();
        pair();
        const QByteArray content = cover_image_bytes(3000);
        _link->send_cover_file(file("l.bin", content));
        wait_covers(4);
        _net->clear_sent();
        // PING-wrapped, so the answer shows too.
        from_phone(QByteArray(u16s({SocketManager::PING, SocketManager::COVER_LOSE, 2}) + request));
        QCOMPARE(wait_covers(resent.size()), resent);
        for (const CoverDatagram &c : covers()) {
            if (c.index < c.count)
                QCOMPARE(c.chunk, content.mid(c.index * 1400, 1400));
        }
        QCOMPARE(pongs(), QStringList{QString::fromLatin1(
                              QByteArray(u16s({SocketManager::COVER_LOSE, 2}) + request).toHex())});
    }

    // A request that names one chunk 510 times, and requests that never end,
    // send at most twice the cover's chunks again.
    void resends_are_bounded() {
        make_link();
        pair();
        _link->send_cover_file(file("b.bin", cover_image_bytes(3000)));
        wait_covers(4);
        _net->clear_sent();
        QByteArray flood = u16s({SocketManager::COVER_LOSE, 2});
        for (int i = 0; i < 510; ++i)
            flood += u16s({1});
        from_phone(flood);
        QCOMPARE(wait_covers(2), (QStringList{"2:1/3+1400", "2:end/3"}));
        for (int i = 0; i < 10; ++i)
            from_phone(u16s({SocketManager::COVER_LOSE, 2, 0, 1, 2}));
        // Six chunks in all (one above, five here), each with no more than
        // the terminator of a request that was still within the budget.
        QTest::qWait(200);
        int chunks = 0;
        for (const CoverDatagram &c : covers())
            chunks += c.index < c.count;
        QCOMPARE(chunks, 6);
        // A new cover has a budget of its own.
        _net->clear_sent();
        _link->send_cover_file(file("n.bin", cover_image_bytes(100)));
        QCOMPARE(wait_covers(2), (QStringList{"3:0/1+100", "3:end/1"}));
        _net->clear_sent();
        from_phone(u16s({SocketManager::COVER_LOSE, 3, 0}));
        QCOMPARE(wait_covers(2), (QStringList{"3:0/1+100", "3:end/1"}));
    }

    void lost_chunk_requests_that_send_nothing_data() {
        QTest::addColumn<QByteArray>("payload"); // after the inner COVER_LOSE type
        QTest::addColumn<bool>("pong");
        // Well-formed requests get their PONG even when the id is not the current one; the
        // malformed ones further down get neither PONG nor chunks.
        QTest::newRow("stale id") << u16s({77, 0}) << true;
        QTest::newRow("previous id") << u16s({2, 0}) << true;
        // Id 3 is current and index 1 is followed by a single stray byte, so the length alone
        // decides here.
        QTest::newRow("odd index bytes") << QByteArray(u16s({3, 1}) + QByteArray(1, 0)) << false;
        QTest::newRow("too short") << QByteArray(u16s({3}) + QByteArray(1, 0)) << false;
        QTest::newRow("id without indexes") << u16s({3}) << false;
    }

    void lost_chunk_requests_that_send_nothing() {
        QFETCH(QByteArray, payload);
        QFETCH(bool, pong);
        make_link();
        pair();
        _link->send_cover_file(file("x.bin", cover_image_bytes(100)));
        _link->send_cover_file(file("y.bin", cover_image_bytes(100))); // current id: 3
        wait_covers(2);
        _net->clear_sent();
        from_phone(QByteArray(u16s({SocketManager::PING, SocketManager::COVER_LOSE}) + payload));
        QCOMPARE(cover_texts(), QStringList());
        QCOMPARE(pongs().size(), pong ? 1 : 0);
    }

    void resend_reads_the_file_again() {
        make_link();
        pair();
        const QString path = file("d.bin", cover_image_bytes(3000));
        _link->send_cover_file(path);
        wait_covers(4);
        _net->clear_sent();
        file("d.bin", QByteArray("\xFF\xD8\xFF") + QByteArray(2997, 'z'));
        from_phone(u16s({SocketManager::COVER_LOSE, 2, 2}));
        QCOMPARE(wait_covers(2), (QStringList{"2:2/3+200", "2:end/3"}));
        QCOMPARE(covers().first().chunk, QByteArray(200, 'z'));

        QVERIFY(QFile::remove(path));
        _net->clear_sent();
        from_phone(u16s({SocketManager::COVER_LOSE, 2, 0}));
        QCOMPARE(cover_texts(), QStringList());
    }

    void unpaired_cover_advances_the_id_and_sends_nothing() {
        make_link();
        const QString a = file("u.bin", cover_image_bytes(10));
        _link->send_cover_file(a);
        QTest::qWait(60);
        QCOMPARE(cover_texts(), QStringList());
        pair();
        // Pairing forgets the last path: the same cover goes out again, as id 3.
        _link->send_cover_file(a);
        QCOMPARE(wait_covers(2), (QStringList{"3:0/1+10", "3:end/1"}));
    }

    void failed_send_ends_the_cover_quietly() {
        make_link();
        pair();
        _net->set_send_error(SocketError{101, QStringLiteral("Network is unreachable"), true});
        const int before = _attempts;
        _link->send_cover_file(file("f.bin", cover_image_bytes(3000)));
        QTRY_VERIFY(_attempts > before);
        QTest::qWait(60); // a thread that went on would try again at once
        QCOMPARE(_attempts, before + 1);
        _net->set_send_error(std::nullopt);
        QCOMPARE(cover_texts(), QStringList());
        // The phone asks again and gets it.
        from_phone(u16s({SocketManager::COVER_LOSE, 2, 0, 1, 2}));
        QCOMPARE(wait_covers(4), (QStringList{"2:0/3+1400", "2:1/3+1400", "2:2/3+200", "2:end/3"}));
    }

    void only_regular_files_are_read() {
        make_link();
        pair();
        // A player may name anything as its art; a device would never end.
        _link->send_cover_file(QStringLiteral("/dev/zero"));
        _link->send_cover_file(_dir.path());
        int id = 4;
#ifdef Q_OS_UNIX
        // Opening a FIFO without a writer would hold the cover thread for ever.
        const QByteArray fifo = QFile::encodeName(_dir.filePath(QStringLiteral("art.fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        _link->send_cover_file(QFile::decodeName(fifo));
        ++id;
#endif
        _link->send_cover_file(file("ok.bin", cover_image_bytes(4)));
        QCOMPARE(wait_covers(2),
                 (QStringList{QStringLiteral("%1:0/1+4").arg(id), QStringLiteral("%1:end/1").arg(id)}));
    }

    // A player names any file as its art: only images leave as covers.
    void only_images_leave_as_covers_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("sent");
        const QByteArray tail(200, 'x');
        QTest::newRow("a private key")
            << QByteArray("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n")
            << false;
        QTest::newRow("text that begins like a bitmap") << QByteArray("BMW owners' club\n" + tail)
                                                        << false;
        QTest::newRow("a PDF") << QByteArray("%PDF-1.7\n" + tail) << false;
        QTest::newRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE0" + tail) << true;
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1A\n" + tail) << true;
        QTest::newRow("GIF") << QByteArray("GIF89a" + tail) << true;
        QTest::newRow("WebP") << QByteArray(QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) + tail) << true;
        QByteArray bmp("BM" + QByteArray(12, '\0') + QByteArray("\x28\0\0\0", 4) + tail);
        QTest::newRow("BMP") << bmp << true;
    }
    void only_images_leave_as_covers() {
        QFETCH(QByteArray, content);
        QFETCH(bool, sent);
        make_link();
        pair();
        _link->send_cover_file(file("art", content));
        const qsizetype chunks = (content.size() + 1399) / 1400;
        QCOMPARE(wait_covers(sent ? int(chunks) + 1 : 0).size(), sent ? chunks + 1 : 0);
    }

    // A file larger than any cover is not read at all.
    void covers_are_at_most_a_few_megabytes() {
        const QString big = file("big.jpg", cover_image_bytes(100));
        QVERIFY(QFile::resize(big, MAX_COVER_BYTES + 1));
        QCOMPARE(CoverSender::read_file(big), std::nullopt);
        QVERIFY(QFile::resize(big, MAX_COVER_BYTES));
        QVERIFY(CoverSender::read_file(big));
    }

    void read_file_takes_exactly_the_files_size_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("the smallest image") << 3;
        QTest::newRow("3 kB") << 3000;
        QTest::newRow("1 MB") << 1000 * 1000;
    }
    void read_file_takes_exactly_the_files_size() {
        QFETCH(int, size);
        const QByteArray content = cover_image_bytes(size);
        const std::optional<QByteArray> read = CoverSender::read_file(file("r.bin", content));
        QVERIFY(read);
        QCOMPARE(*read, content);
        // Reading "up to the largest cover" would reserve ~90 MB for each.
        QVERIFY2(read->capacity() <= size + 16, qPrintable(QString::number(read->capacity())));
    }

    void one_sender_thread_for_covers_and_resends() {
        make_link();
        pair();
        _link->send_cover_file(file("a.bin", cover_image_bytes(3000)));
        wait_covers(4);
        for (int i = 0; i < 5; ++i)
            _net->deliver(u16s({SocketManager::COVER_LOSE, 2, 0}), PHONE);
        wait_covers(4 + 5 * 2);
        _link->send_cover_file(file("b.bin", cover_image_bytes(100)));
        QCOMPARE(wait_covers(4 + 5 * 2 + 2).size(), 16);
        std::set<std::thread::id> threads;
        for (const SentDatagram &d : _net->sent_snapshot()) {
            if (datagram::read_u16(d.data, 0) == SocketManager::COVER)
                threads.insert(d.thread);
        }
        QCOMPARE(threads.size(), size_t(1));
    }

    void resends_queue_behind_the_cover_going_out() {
        make_link();
        pair();
        _net->hold_at(FakeNetwork::Point::send_cover);
        _link->send_cover_file(file("q.bin", cover_image_bytes(3000)));
        QTRY_VERIFY(_net->is_held());
        _net->deliver(u16s({SocketManager::PING, SocketManager::COVER_LOSE, 2, 1}), PHONE);
        _net->deliver(u16s({SocketManager::PING, SocketManager::COVER_LOSE, 2, 2, 0}), PHONE);
        QTRY_COMPARE(pongs().size(), 2);
        _net->release();
        QCOMPARE(wait_covers(9),
                 (QStringList{"2:0/3+1400", "2:1/3+1400", "2:2/3+200", "2:end/3", "2:1/3+1400",
                              "2:end/3", "2:2/3+200", "2:0/3+1400", "2:end/3"}));
    }

    void resend_queue_is_bounded() {
        make_link();
        pair();
        _net->hold_at(FakeNetwork::Point::send_cover);
        // Eight chunks: the queue, not the resend budget, is what bounds here.
        _link->send_cover_file(file("b.bin", cover_image_bytes(8 * 1400)));
        QTRY_VERIFY(_net->is_held());
        const int requests = CoverSender::MAX_QUEUED + 12;
        for (int i = 0; i < requests; ++i)
            _net->deliver(u16s({SocketManager::PING, SocketManager::COVER_LOSE, 2, 0}), PHONE);
        // Every request is answered, queued or not.
        QTRY_COMPARE(pongs().size(), requests);
        _net->release();
        const QStringList sent = wait_covers(9 + 2 * CoverSender::MAX_QUEUED);
        QCOMPARE(sent.count(QStringLiteral("2:end/8")), 1 + CoverSender::MAX_QUEUED);
        QCOMPARE(sent.size(), 9 + 2 * CoverSender::MAX_QUEUED);
    }

    void newer_cover_drops_the_queued_resends() {
        make_link();
        pair();
        _net->hold_at(FakeNetwork::Point::send_cover);
        _link->send_cover_file(file("old.bin", cover_image_bytes(3000)));
        QTRY_VERIFY(_net->is_held());
        _net->deliver(u16s({SocketManager::PING, SocketManager::COVER_LOSE, 2, 1}), PHONE);
        QTRY_COMPARE(pongs().size(), 1);
        _link->send_cover_file(file("new.bin", cover_image_bytes(100)));
        _net->release();
        // The chunk already in the send goes out; nothing else of id 2 does.
        QCOMPARE(wait_covers(3), (QStringList{"2:0/3+1400", "3:0/1+100", "3:end/1"}));
    }
};

// No window is shown, so a core application without a GUI is enough. The .moc include has to
// follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCoverTransfer)
#include "tst_cover_transfer.moc"
