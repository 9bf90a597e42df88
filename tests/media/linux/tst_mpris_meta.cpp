/*
 * Checks how player metadata in a GVariant dictionary becomes an AudioMeta, and how a raw player
 * name becomes a display name. The table tests take their rows from the matching _data slot, which
 * Qt Test pairs with the test by name and runs first. Metadata rows are written as GVariant text,
 * turned into a real variant by a helper and passed to parse_meta. Optional results are then
 * flattened to strings, so one table can hold both values and absences.
 */
#include "media/linux/mpris_meta.h"
#include "media/linux/player_display_name.h"

#include <glib.h>

#include <QTest>

namespace {

// Parses GVariant text such as "{'xesam:title': <'x'>}" as an a{sv}.
AudioMeta parse_text(const QString &text, const YouTubeHosts &hosts = {}) {
    GError *error = nullptr;
    // The expected type is fixed to a{sv}, so text of another type fails here and never reaches
    // parse_meta. That is why not_a_dictionary() builds its variant by hand.
    GVariant *v = g_variant_parse(G_VARIANT_TYPE_VARDICT, text.toUtf8().constData(), nullptr,
                                  nullptr, &error);
    // Bad text gives a default AudioMeta and a warning. In a row that expects everything absent,
    // look for that warning, as the comparisons alone can't tell the two cases apart.
    if (!v) {
        qWarning("bad variant text: %s", error->message);
        g_error_free(error);
        return {};
    }
    AudioMeta meta = parse_meta(g_variant_ref_sink(v), hosts);
    g_variant_unref(v);
    return meta;
}

// Keeps a missing value distinct from an empty one: nullopt becomes "<absent>", while a present
// empty string stays "".
QString field(const std::optional<QString> &v) {
    return v ? *v : QStringLiteral("<absent>");
}

} // namespace

class TestMprisMeta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void other_hosts();
    void not_a_dictionary();
    void display_name_data();
    void display_name();
};

void TestMprisMeta::parse_data() {
    // Column names and types must match the QFETCH calls in parse(), and each row streams its
    // values in this order.
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("cover_url");
    QTest::addColumn<QString>("cover_file");

    const QString A = QStringLiteral("<absent>");
    const QString YT = QStringLiteral("https://i.ytimg.com/vi/");
    const QString ART = QStringLiteral("'mpris:artUrl': <'https://art/x.jpg'>");

    QTest::newRow("empty") << "@a{sv} {}" << A << A << A << A;
    QTest::newRow("title and two artists")
        << "{'xesam:title': <'T \"q\"'>, 'xesam:artist': <['A', 'B']>}"
        << "T \"q\""
        << "A, B" << A << A;
    // An empty list gives a present but empty artist, unlike a missing key. The @as prefix is
    // needed because an empty array inside a variant has no type to infer.
    QTest::newRow("empty artist list") << "{'xesam:artist': <@as []>}" << A << "" << A << A;
    QTest::newRow("artist as one string") << "{'xesam:artist': <'Solo'>}" << A << "Solo" << A << A;
    QTest::newRow("title of the wrong type") << "{'xesam:title': <int32 5>}" << A << A << A << A;

    QTest::newRow("youtube watch, artUrl ignored")
        << "{'xesam:url': <'https://www.youtube.com/watch?v=abc&t=10'>, " + ART + "}" << A << A
        << YT + "abc/maxresdefault.jpg" << A;
    // The fragment #t=3 is no part of the query, and list=L is passed over, so v=one decides the
    // thumbnail.
    QTest::newRow("youtube: any scheme and path, first v wins")
        << "{'xesam:url': <'http://www.youtube.com/embed/x?list=L&v=one&v=two#t=3'>}" << A << A
        << YT + "one/maxresdefault.jpg" << A;
    // %2B becomes a literal plus, a bare + becomes a space, and %C3%A9 is decoded as UTF-8 to é.
    QTest::newRow("youtube: value decoded")
        << "{'xesam:url': <'https://www.youtube.com/watch?v=a%2Bb+c%C3%A9'>}" << A << A
        << YT + QStringLiteral("a+b c\u00e9/maxresdefault.jpg") << A;
    QTest::newRow("youtube: empty v skipped, later v used")
        << "{'xesam:url': <'https://www.youtube.com/watch?v=&x&v=ok'>}" << A << A
        << YT + "ok/maxresdefault.jpg" << A;
    QTest::newRow("youtube: no v, artUrl used")
        << "{'xesam:url': <'https://www.youtube.com/watch?list=x'>, " + ART + "}" << A << A
        << "https://art/x.jpg" << A;
    QTest::newRow("youtube host with a port does not match")
        << "{'xesam:url': <'https://www.youtube.com:443/watch?v=abc'>, " + ART + "}" << A << A
        << "https://art/x.jpg" << A;
    QTest::newRow("youtube host with a user does not match")
        << "{'xesam:url': <'https://u@www.youtube.com/watch?v=abc'>}" << A << A << A << A;
    QTest::newRow("other host does not match")
        << "{'xesam:url': <'https://youtube.com/watch?v=abc'>, " + ART + "}" << A << A
        << "https://art/x.jpg" << A;
    QTest::newRow("host compared case-sensitively")
        << "{'xesam:url': <'https://WWW.YOUTUBE.COM/watch?v=abc'>}" << A << A << A << A;
    QTest::newRow("host only in the path does not match")
        << "{'xesam:url': <'file:///www.youtube.com/watch?v=abc'>}" << A << A << A << A;

    QTest::newRow("http art") << "{'mpris:artUrl': <'http://h/a.png'>}" << A << A
                              << "http://h/a.png" << A;
    QTest::newRow("file art, escapes decoded")
        << "{'mpris:artUrl': <'file:///tmp/cover%20art.png'>}" << A << A << A
        << "/tmp/cover art.png";
    // Without a folder to write embedded images to.
    QTest::newRow("data art without a folder")
        << "{'mpris:artUrl': <'data:image/png;base64,AAAA'>}" << A << A << A << A;
}

void TestMprisMeta::parse() {
    QFETCH(QString, variant);
    QFETCH(QString, song);
    QFETCH(QString, artist);
    QFETCH(QString, cover_url);
    QFETCH(QString, cover_file);
    const AudioMeta meta = parse_text(variant);
    QCOMPARE(field(meta.song), song);
    QCOMPARE(field(meta.artist), artist);
    QCOMPARE(field(meta.cover_url), cover_url);
    QCOMPARE(field(meta.cover_file), cover_file);
    // The dictionaries carry no playback state, so parsing must leave this flag false.
    QVERIFY(!meta.playing);
}

void TestMprisMeta::other_hosts() {
    YouTubeHosts hosts;
    hosts.web_host = QStringLiteral("yt.example");
    hosts.thumbnail_host = QStringLiteral("img.example");
    const AudioMeta meta = parse_text("{'xesam:url': <'https://yt.example/w?v=z'>}", hosts);
    QCOMPARE(field(meta.cover_url), "https://img.example/vi/z/maxresdefault.jpg");
    // Custom hosts replace the defaults, so the usual address no longer matches.
    QCOMPARE(field(parse_text("{'xesam:url': <'https://www.youtube.com/w?v=z'>}", hosts).cover_url),
             "<absent>");
}

void TestMprisMeta::not_a_dictionary() {
    QCOMPARE(parse_meta(nullptr), AudioMeta{});
    // A new variant is floating; sinking it gives the test its own reference, released below.
    GVariant *s = g_variant_ref_sink(g_variant_new_string("x"));
    QCOMPARE(parse_meta(s), AudioMeta{});
    g_variant_unref(s);
}

void TestMprisMeta::display_name_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");
    QTest::newRow("words") << "music player"
                           << "Music Player";
    // A letter after a non-letter is capitalised, so the g after 2 becomes G.
    QTest::newRow("digit starts a word") << "tv2go"
                                         << "Tv2Go";
    QTest::newRow("separators") << "foo-bar_baz"
                                << "Foo-Bar_Baz";
    QTest::newRow("dots and upper case") << "org.mpris.MPV"
                                         << "Org.Mpris.Mpv";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("cyrillic") << QStringLiteral("\u043f\u043b\u0435\u0435\u0440 x")
                              << QStringLiteral("\u041f\u043b\u0435\u0435\u0440 X");
    // The digraph's titlecase form U+01C5 is expected, not its uppercase U+01C4.
    QTest::newRow("titlecase digraph") << QStringLiteral("\u01c6ab") << QStringLiteral("\u01c5ab");
    // This letter takes two UTF-16 units in a QString, so case must be mapped by code point.
    QTest::newRow("letter above U+FFFF")
        << QString::fromUtf8("\xF0\x90\x90\xA8x")  // U+10428 DESERET SMALL LONG I
        << QString::fromUtf8("\xF0\x90\x90\x80x"); // U+10400
}

void TestMprisMeta::display_name() {
    QFETCH(QString, name);
    QFETCH(QString, display);
    QCOMPARE(player_display_name(name), display);
}

QTEST_GUILESS_MAIN(TestMprisMeta)
#include "tst_mpris_meta.moc"
