/*
 * Pins down the exact bytes that AudioMeta::to_bytes() yields and the member order of to_json().
 * The table compares whole payloads, spacing and escapes included, while the later tests parse a
 * payload back and walk the members. Together they fix that unset and empty fields are left out,
 * that the output is printable ASCII, and that the order is ty, tr, ar, co, st.
 */
#include "media/core/audio_meta.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestAudioMeta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void to_bytes_data();
    void to_bytes();
    void payload_is_ascii_json_with_the_original_text();
    void to_json_order();
};

void TestAudioMeta::to_bytes_data() {
    QTest::addColumn<AudioMeta>("meta");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("nothing set") << AudioMeta{} << QByteArray(R"({"ty": "meta"})");

    AudioMeta cafe;
    cafe.song = QStringLiteral("Caf\u00e9");
    cafe.artist = QStringLiteral("A");
    cafe.playing = true;
    QTest::newRow("accent, playing")
        << cafe << QByteArray(R"({"ty": "meta", "tr": "Caf\u00e9", "ar": "A", "st": 1})");

    AudioMeta empty_song;
    // The field is set but holds an empty string, and it is left out just like an unset one.
    empty_song.song = QString();
    empty_song.playing = false;
    QTest::newRow("empty title, paused") << empty_song << QByteArray(R"({"ty": "meta", "st": 0})");

    AudioMeta tricky;
    // U+1F3B5 lies above 0xFFFF, so it is written as its UTF-16 surrogate pair, d83c and dfb5.
    tricky.song = QStringLiteral("a\"b\tc") + QString::fromUtf8("\xF0\x9F\x8E\xB5"); // U+1F3B5
    QTest::newRow("quote, tab, emoji")
        << tricky << QByteArray(R"({"ty": "meta", "tr": "a\"b\tc\ud83c\udfb5"})");

    AudioMeta all;
    all.song = QStringLiteral("s");
    all.artist = QStringLiteral("x, y");
    all.cover_url = QStringLiteral("https://i.ytimg.com/vi/abc/maxresdefault.jpg");
    all.cover_file = QStringLiteral("/tmp/never-in-json.png");
    all.playing = false;
    QTest::newRow("every field, slash unescaped, no cover_file")
        << all
        << QByteArray(R"({"ty": "meta", "tr": "s", "ar": "x, y", )"
                      R"("co": "https://i.ytimg.com/vi/abc/maxresdefault.jpg", "st": 0})");

    AudioMeta controls;
    // 0x7f is expected as an escape too, although JSON would allow it raw; the ASCII check below
    // excludes it.
    controls.artist = QStringLiteral("\\\b\f\n\r") + QChar(0x01) + QChar(0x7f) + QChar(0x1f);
    QTest::newRow("control characters and backslash")
        << controls << QByteArray(R"({"ty": "meta", "ar": "\\\b\f\n\r\u0001\u007f\u001f"})");

    AudioMeta upper_hex;
    upper_hex.song = QString(QChar(0xFEFF)) + QChar(0x00AB);
    QTest::newRow("lower-case hex digits")
        << upper_hex << QByteArray(R"({"ty": "meta", "tr": "\ufeff\u00ab"})");
}

void TestAudioMeta::to_bytes() {
    QFETCH(AudioMeta, meta);
    QFETCH(QByteArray, expected);
    QCOMPARE(meta.to_bytes(), expected);
}

void TestAudioMeta::payload_is_ascii_json_with_the_original_text() {
    // Whatever the title holds, a JSON parser on the phone gets it back intact.
    AudioMeta meta;
    meta.song = QString::fromUtf8("\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0 \"q\" \\ / "
                                  "\t\xF0\x9D\x84\x9E \xE6\x97\xA5\xE6\x9C\xAC");
    // A leading NUL shows that the length is taken from the string and not from a terminator.
    meta.artist = QString(QChar(0)) + QChar(0x1f);
    const QByteArray bytes = meta.to_bytes();
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative.
    for (char c : bytes)
        QVERIFY2(uchar(c) >= 0x20 && uchar(c) < 0x7f, bytes.constData());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(bytes, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value(QStringLiteral("tr")).toString(), *meta.song);
    QCOMPARE(object.value(QStringLiteral("ar")).toString(), *meta.artist);
}

void TestAudioMeta::to_json_order() {
    AudioMeta meta;
    meta.playing = true;
    meta.cover_url = QStringLiteral("http://c");
    meta.artist = QStringLiteral("a");
    meta.song = QString(); // empty: left out
    QStringList keys;
    for (const auto &member : meta.to_json())
        keys.append(member.first);
    QCOMPARE(keys, (QStringList{"ty", "ar", "co", "st"}));
    // The play state is a number in the list, 1 for playing, and not a bool.
    QCOMPARE(meta.to_json().last().second, QVariant(1));
}

QTEST_GUILESS_MAIN(TestAudioMeta)
#include "tst_audio_meta.moc"
