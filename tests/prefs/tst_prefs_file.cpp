/*
 * Feeds damaged input to PrefsFile and odd values to toInt(). parse() turns raw bytes into
 * sections and keys, and serialize() writes them back in one normal form, so comparing the round
 * trip shows both what was kept and how it is spelled: "key = value" lines and a blank line after
 * each section.
 */
#include "prefs/prefs_file.h"
#include "prefs/utils.h"

#include <QTest>

// What a damaged prefs.ini becomes: the app starts with whatever can be read.
class TestPrefsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void broken_files_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("serialized");
        QTest::newRow("text before any section is dropped")
            << QByteArray("stray = 1\ngarbage\n[TAVELORIUM]\ntheme = dark\n")
            << QStringLiteral("[TAVELORIUM]\ntheme = dark\n\n");
        QTest::newRow("duplicate key: first place, last value")
            << QByteArray("[TAVELORIUM]\ntheme = dark\nlang = de\nTHEME = light\n")
            << QStringLiteral("[TAVELORIUM]\ntheme = light\nlang = de\n\n");
        QTest::newRow("repeated section merges")
            << QByteArray("[A]\nx = 1\n[B]\ny = 2\n[A]\nz = 3\n")
            << QStringLiteral("[A]\nx = 1\nz = 3\n\n[B]\ny = 2\n\n");
        QTest::newRow("line without separator skipped")
            << QByteArray("[A]\njunk line\nx = 1\n") << QStringLiteral("[A]\nx = 1\n\n");
        // Each bad byte becomes one U+FFFD. The literal is split before "b" since the hex escape
        // would take it in as a further digit.
        QTest::newRow("invalid UTF-8 replaced") << QByteArray("[A]\nname = a\xff\xfe"
                                                              "b\n")
                                                << QStringLiteral("[A]\nname = a\uFFFD\uFFFDb\n\n");
        QTest::newRow("BOM and CRLF")
            << QByteArray("\xEF\xBB\xBF[A]\r\nx : 1\r\n") << QStringLiteral("[A]\nx = 1\n\n");
        // "time: 10=20" splits at the colon and keeps "10=20"; the url splits at "=" and keeps its
        // colon.
        QTest::newRow("first separator wins")
            << QByteArray("[A]\nurl = http://x\ntime: 10=20\n")
            << QStringLiteral("[A]\nurl = http://x\ntime = 10=20\n\n");
        // "[A" opens nothing, so x = 1 stands before any section and is dropped as well.
        QTest::newRow("unterminated header is not a section")
            << QByteArray("[A\nx = 1\n") << QString();
        QTest::newRow("empty key skipped")
            << QByteArray("[A]\n = 1\n") << QStringLiteral("[A]\n\n");
    }
    void broken_files() {
        QFETCH(QByteArray, data);
        QFETCH(QString, serialized);
        QCOMPARE(QString::fromUtf8(PrefsFile::parse(data).serialize()), serialized);
    }

    void to_int_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected"); // -999: the fallback
        QTest::newRow("int") << QVariant(42) << 42;
        // A number is cut to -3, while text with a fraction, as in "1.5" below, is refused.
        QTest::newRow("double truncates toward zero") << QVariant(-3.9) << -3;
        QTest::newRow("text") << QVariant(QStringLiteral("  +17 ")) << 17;
        QTest::newRow("negative text") << QVariant(QStringLiteral("-5")) << -5;
        QTest::newRow("fraction text") << QVariant(QStringLiteral("1.5")) << -999;
        QTest::newRow("hex text") << QVariant(QStringLiteral("0x10")) << -999;
        QTest::newRow("sign only") << QVariant(QStringLiteral("-")) << -999;
        // Above 2147483647, the largest 32-bit int.
        QTest::newRow("overflow") << QVariant(QStringLiteral("99999999999")) << -999;
        QTest::newRow("inner blank") << QVariant(QStringLiteral("1 2")) << -999;
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("1")}) << -999;
    }
    void to_int() {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        QCOMPARE(toInt(value, -999), std::optional<int>(expected));
        // Without a fallback, refused values give nullopt. As -999 doubles as the marker for them,
        // no row may have it as a real result.
        if (expected == -999)
            QCOMPARE(toInt(value, std::nullopt), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPrefsFile)
#include "tst_prefs_file.moc"
