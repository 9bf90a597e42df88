/*
 * Checks that a JSON record too big for one datagram is shortened by cutting its texts, first by
 * calling fit_record directly and then through a paired SocketManager on a fake network. The small
 * writers here, record and with_address, are passed in as callbacks, so the record can be built
 * anew from shorter texts; texts_of reads the cut texts back out of the result. The expected sizes
 * rest on the escaping: a plain ASCII character takes one byte, any other UTF-16 unit six.
 */
#include "fake_udp_socket.h"
#include "link/datagram.h"
#include "link/fit_record.h"
#include "link/socket_manager.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// A now-playing record as it travels: ASCII JSON, everything else as \uXXXX.
QByteArray escape(const QString &text) {
    static const char HEX[] = "0123456789abcdef";
    QByteArray out;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Quotes and backslashes are escaped too, so no text can end its JSON string early, and
        // texts_of can search for quoted field names without meeting them inside a title.
        if (u >= 0x20 && u < 0x7f && u != u'"' && u != u'\\') {
            out.append(char(u));
        } else {
            out.append("\\u");
            // Highest digit first: ж is U+0436, so the shifts 12, 8, 4 and 0 give 0, 4, 3 and 6. A
            // character outside the BMP goes as its two surrogates, twelve bytes together.
            for (int shift = 12; shift >= 0; shift -= 4)
                out.append(HEX[(u >> shift) & 0xf]);
        }
    }
    return out;
}

// Undoes escape() and no more: any other backslash is taken as a plain character.
QString unescape(const QByteArray &text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.mid(i + 1, 1) == "u") {
            out.append(QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16))));
            // Five here and one from the loop step over the six bytes of an escape.
            i += 5;
        } else {
            out.append(QLatin1Char(text[i]));
        }
    }
    return out;
}

// The title and artist of a record made by record().
QStringList texts_of(const QByteArray &payload) {
    // 7 and 10 are the lengths of the markers themselves, up to and including the quote that opens
    // the value.
    const qsizetype ti = payload.indexOf("\"ti\": \"") + 7;
    const qsizetype ar = payload.indexOf("\", \"ar\": \"");
    const qsizetype st = payload.indexOf("\", \"st\"");
    return {unescape(payload.mid(ti, ar - ti)), unescape(payload.mid(ar + 10, st - ar - 10))};
}

// Needs two texts. With both empty the record still takes 43 bytes.
QByteArray record(const QStringList &texts) {
    return "{\"ty\": \"meta\", \"ti\": \"" + escape(texts[0]) + "\", \"ar\": \"" +
           escape(texts[1]) + "\", \"st\": 1}";
}

// record() with a cover address after the play state; an empty address is left out.
QByteArray with_address(const QStringList &texts) {
    // texts[2] is read below, so the list needs three entries even when there is no address.
    QByteArray out = record(texts);
    if (!texts[2].isEmpty())
        out.insert(out.size() - 1, ", \"co\": \"" + escape(texts[2]) + "\"");
    return out;
}

// The length counts the whole address, including the 20 characters of the start, so it must be at
// least 20. escape() leaves these characters alone, so it is also the size in the record.
QString address(int length) {
    const QString start = QStringLiteral("https://img.example/");
    return start + QString(length - start.size(), u'a');
}

// The unit is a string because it may be a surrogate pair, which one QChar cannot hold.
QString repeated(const QString &unit, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// The first two bytes of a datagram are its type; the payload gets the rest.
constexpr qsizetype MAX_PAYLOAD = SocketManager::MAX_DATAGRAM_SIZE - 2;

} // namespace

class TestFitRecord : public QObject {
    Q_OBJECT

    // A link paired with a phone on `net`, which has sent nothing yet; null
    // when it did not pair.
    static std::unique_ptr<SocketManager> paired_link(const std::shared_ptr<FakeNetwork> &net) {
        // Short delays, so that search and pairing take milliseconds in each test.
        SocketManager::Timing timing;
        timing.search_delay = 20ms;
        timing.direct_delay = 5ms;
        timing.pairing_hello_gap = 5ms;
        auto link = std::make_unique<SocketManager>([](int, const QByteArray &) { return true; },
                                                    timing, net->factory());
        link->connect_socket();
        QByteArray request;
        datagram::append_u16(request, SocketManager::CONNECT_FROM_MOB);
        datagram::append_u16(request, TAV_SECRET_INT);
        net->deliver(request, 0x0a000002);
        if (!QTest::qWaitFor([&] { return link->get_status() == SocketManager::DIRECT_CONNECTED; }))
            return nullptr;
        // Drops what search and pairing sent, so the tests can count their own datagrams from
        // zero.
        net->clear_sent();
        return link;
    }

private Q_SLOTS:
    void a_record_that_fits_is_unchanged() {
        const QStringList texts{QStringLiteral("Wish You Were Here"), QStringLiteral("Pink Floyd")};
        QCOMPARE(fit_record(texts, MAX_PAYLOAD, record), record(texts));
        // The limit is inclusive: a record of exactly that size is left alone.
        const QStringList exact{repeated(QStringLiteral("a"), 1000), QString()};
        QCOMPARE(fit_record(exact, record(exact).size(), record), record(exact));
    }

    void oversized_texts_are_shortened_until_the_record_fits_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::newRow("11,000 non-ASCII title")
            << repeated(QStringLiteral("ж"), 11000) << QStringLiteral("Artist");
        QTest::newRow("both long")
            << repeated(QStringLiteral("é"), 9000) << repeated(QStringLiteral("ü"), 9000);
        QTest::newRow("surrogate pairs")
            << repeated(QStringLiteral("\U0001F3B5"), 6000) << repeated(QStringLiteral("x"), 7);
        QTest::newRow("long ASCII artist")
            << QStringLiteral("Song") << repeated(QStringLiteral("b"), 70000);
    }
    void oversized_texts_are_shortened_until_the_record_fits() {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        // Makes sure the row really is oversized; otherwise the checks below would prove nothing
        // about cutting.
        QVERIFY(record({title, artist}).size() > MAX_PAYLOAD);
        const std::optional<QByteArray> fitted = fit_record({title, artist}, MAX_PAYLOAD, record);
        QVERIFY(fitted);
        QVERIFY(fitted->size() <= MAX_PAYLOAD);
        // Both cut to a common length, never through a surrogate pair, and
        // as long as can be: one character more would not fit.
        const QStringList cut = texts_of(*fitted);
        QVERIFY(title.startsWith(cut[0]));
        QVERIFY(artist.startsWith(cut[1]));
        QVERIFY(cut[0].isEmpty() || !cut[0].back().isHighSurrogate());
        // The longer cut shows the common length; a text shorter than that stays whole, as the
        // seven x do beside the surrogate pairs.
        const qsizetype length = std::max(cut[0].size(), cut[1].size());
        // One less is allowed because a cut that would split a surrogate pair steps back by one
        // unit.
        QVERIFY(cut[0] == title.left(length) || cut[0] == title.left(length - 1));
        QVERIFY(cut[1] == artist.left(length) || cut[1] == artist.left(length - 1));
        // Two units more, not one, since the next whole character may be a surrogate pair. left()
        // returns the whole text when it is shorter, so a short title adds nothing here.
        QVERIFY(record({title.left(length + 2), artist.left(length + 2)}).size() > MAX_PAYLOAD);
        QVERIFY(length > 1000);
    }

    // A cover address that would need cutting goes whole or not at all.
    void a_cover_address_goes_whole_or_not_at_all_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("title_whole");
        QTest::newRow("70,000-character address")
            << QStringLiteral("Song") << address(70000) << false << true;
        QTest::newRow("70,000-character address and 70,000-character title")
            << repeated(QStringLiteral("t"), 70000) << address(70000) << false << false;
        // With this address the record has 53 bytes of its own, which leaves 7 for the texts. Song
        // and Artist need 10, so both are cut to three letters: 6 bytes fit, four letters each
        // would take 8.
        QTest::newRow("address that only just fits")
            << QStringLiteral("Song") << address(int(MAX_PAYLOAD) - 60) << true << false;
        QTest::newRow("address that fits beside a shortened title")
            << repeated(QStringLiteral("ж"), 11000) << address(50000) << true << false;
        QTest::newRow("short address, long title")
            << repeated(QStringLiteral("ж"), 11000) << address(40) << true << false;
    }
    void a_cover_address_goes_whole_or_not_at_all() {
        QFETCH(QString, title);
        QFETCH(QString, address);
        QFETCH(bool, kept);
        QFETCH(bool, title_whole);
        const QStringList texts{title, QStringLiteral("Artist")};
        const std::optional<QByteArray> fitted =
            fit_record(texts, MAX_PAYLOAD, with_address, {address});
        QVERIFY(fitted);
        QVERIFY(fitted->size() <= MAX_PAYLOAD);
        // The closing brace is part of the match, so an address cut short or followed by anything
        // else does not count as kept.
        const QByteArray whole_address = ", \"co\": \"" + address.toLatin1() + "\"}";
        QCOMPARE(fitted->endsWith(whole_address), kept);
        if (!kept)
            QVERIFY(!fitted->contains("\"co\""));
        const QStringList cut = texts_of(*fitted);
        QVERIFY(title.startsWith(cut[0]));
        QCOMPARE(cut[0] == title, title_whole);
        // Where the title must be whole, the artist must be too; in the other rows the artist may
        // be cut along with the title.
        QVERIFY(cut[1] == QStringLiteral("Artist") || !title_whole);
    }

    // The limit of 10 is below the 43 bytes of a record with empty texts.
    void nothing_when_even_empty_texts_do_not_fit() {
        QCOMPARE(fit_record({QStringLiteral("a"), QStringLiteral("b")}, 10, record), std::nullopt);
    }

    void the_link_sends_the_shortened_record() {
        auto net = std::make_shared<FakeNetwork>();
        const std::unique_ptr<SocketManager> paired = paired_link(net);
        QVERIFY(paired);
        SocketManager &link = *paired;

        const QStringList texts{repeated(QStringLiteral("ж"), 11000), QStringLiteral("Artist")};
        link.send_record(SocketManager::META, texts, record);
        const QList<SentDatagram> sent = net->sent_snapshot();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(datagram::read_u16(sent[0].data, 0), quint16(SocketManager::META));
        QVERIFY(sent[0].data.size() <= SocketManager::MAX_DATAGRAM_SIZE);
        // Each ж takes six bytes, so fewer than six may be left unused.
        QVERIFY(sent[0].data.size() > SocketManager::MAX_DATAGRAM_SIZE - 6);
        QVERIFY(sent[0].data.endsWith("\"ar\": \"Artist\", \"st\": 1}"));
    }

    void the_link_sends_the_record_without_an_address_too_long_for_it() {
        auto net = std::make_shared<FakeNetwork>();
        const std::unique_ptr<SocketManager> paired = paired_link(net);
        QVERIFY(paired);
        SocketManager &link = *paired;

        const QStringList texts{QStringLiteral("Song"), QStringLiteral("Artist")};
        link.send_record(SocketManager::META, texts, with_address, {address(70000)});
        link.send_record(SocketManager::META, texts, with_address, {address(100)});
        const QList<SentDatagram> sent = net->sent_snapshot();
        QCOMPARE(sent.size(), 2);
        // Without its address the record must match a plain one byte for byte, with no empty field
        // left behind.
        QCOMPARE(sent[0].data, datagram::typed(SocketManager::META, record(texts)));
        QCOMPARE(sent[1].data, datagram::typed(SocketManager::META,
                                               with_address(texts + QStringList{address(100)})));
    }
};

QTEST_GUILESS_MAIN(TestFitRecord)
#include "tst_fit_record.moc"
