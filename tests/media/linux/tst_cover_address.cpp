/*
 * Checks what cover_from_art_url makes of a player's art address: a web address comes back as
 * cover_url, a local file address or an embedded image as cover_file, and an address it cannot use
 * leaves both empty. The two table-driven tests take their rows from the _data method of the same
 * name; the other two build their addresses themselves. Embedded images are written to a covers
 * folder inside one temporary directory that the whole class shares, so no test may take that
 * folder to be empty.
 */
#include "cover_image_bytes.h"
#include "media/linux/cover_address.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands for an empty optional in the tables, whose columns hold plain strings.
const QString NONE = QStringLiteral("<none>");

// A value that is present but empty stays "" and so still differs from NONE.
QString text(const std::optional<QString> &value) {
    return value ? *value : NONE;
}

// A file that cannot be opened reads as empty, so comparing with an image's bytes fails for a
// missing file too.
QByteArray read_file(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCoverAddress : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // The folder is only named here, never created: making it is left to the code under test.
    // Every call names the same folder, which the tests comparing paths from separate calls rely
    // on.
    CoverOptions options(qint64 max_bytes = MAX_COVER_BYTES) const {
        CoverOptions o;
        o.folder = _dir.filePath(QStringLiteral("covers"));
        o.max_bytes = max_bytes;
        return o;
    }

private Q_SLOTS:
    void addresses_data();
    void addresses();
    void embedded_image_data();
    void embedded_image();
    void same_image_same_file_new_image_new_file();
    void embedded_image_needs_a_folder();
};

void TestCoverAddress::addresses_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("cover_url");
    QTest::addColumn<QString>("cover_file");

    QTest::newRow("https") << "https://img.example/a b.jpg"
                           << "https://img.example/a b.jpg" << NONE;
    QTest::newRow("http") << "http://h/a.png"
                          << "http://h/a.png" << NONE;
    // The test creates none of the files named in these rows; the expected path follows from the
    // address alone.
    QTest::newRow("file, plain") << "file:///home/me/cover.jpg" << NONE << "/home/me/cover.jpg";
    QTest::newRow("file, space escaped") << "file:///home/me/Music/My%20Album/cover.jpg" << NONE
                                         << "/home/me/Music/My Album/cover.jpg";
    QTest::newRow("file, accented letter escaped as UTF-8")
        << "file:///home/me/Caf%C3%A9%20Noir/cover.jpg" << NONE
        << QStringLiteral("/home/me/Caf\u00e9 Noir/cover.jpg");
    QTest::newRow("file, accented letter unescaped")
        << QStringLiteral("file:///home/me/Caf\u00e9/cover.jpg") << NONE
        << QStringLiteral("/home/me/Caf\u00e9/cover.jpg");
    // %25, %20 and %23 become a percent sign, a space and a hash. Unescaped, the hash would start
    // a URL fragment and cut the name short.
    QTest::newRow("file, escaped percent and hash")
        << "file:///tmp/100%25%20%23one.png" << NONE << "/tmp/100% #one.png";
    QTest::newRow("file on localhost") << "file://localhost/tmp/c.png" << NONE << "/tmp/c.png";
    QTest::newRow("file on another host") << "file://nas/share/c.png" << NONE << NONE;
    QTest::newRow("file without a path") << "file://" << NONE << NONE;
    QTest::newRow("relative path") << "/tmp/c.png" << NONE << NONE;
    QTest::newRow("other scheme") << "ftp://h/c.png" << NONE << NONE;
    QTest::newRow("empty") << "" << NONE << NONE;
    QTest::newRow("data, not an image") << "data:text/plain;base64,aGVsbG8=" << NONE << NONE;
    QTest::newRow("data, not base64") << "data:image/png,%89PNG" << NONE << NONE;
    QTest::newRow("data, broken base64") << "data:image/png;base64,!!!!" << NONE << NONE;
    QTest::newRow("data, empty image") << "data:image/png;base64," << NONE << NONE;
    // A type says nothing: the bytes must be an image.
    QTest::newRow("data, text said to be an image")
        << "data:image/png;base64," + QString::fromLatin1(QByteArray("ssh-ed25519 AAAA").toBase64())
        << NONE << NONE;
    QTest::newRow("data, no comma") << "data:image/png;base64" << NONE << NONE;
}

void TestCoverAddress::addresses() {
    QFETCH(QString, art);
    QFETCH(QString, cover_url);
    QFETCH(QString, cover_file);
    // A folder is given even here, so the data rows are refused for their content and not for want
    // of a place to write.
    const CoverAddress cover = cover_from_art_url(art, options());
    QCOMPARE(text(cover.cover_url), cover_url);
    QCOMPARE(text(cover.cover_file), cover_file);
}

void TestCoverAddress::embedded_image_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("max_bytes");
    QTest::addColumn<QString>("extension"); // empty: no cover

    // Exactly at the limit, which counts decoded bytes: these 3000 bytes are 4000 characters in
    // base64 and are still accepted.
    QTest::newRow("png") << "data:image/png;base64" << 3000 << qint64(3000) << "png";
    QTest::newRow("jpeg, upper case type")
        << "data:IMAGE/JPEG;base64" << 10 << qint64(100) << "jpg";
    QTest::newRow("parameter before base64")
        << "data:image/webp;name=x.webp;base64" << 10 << qint64(100) << "webp";
    QTest::newRow("one byte over the limit")
        << "data:image/png;base64" << 3001 << qint64(3000) << "";
    QTest::newRow("far over the limit") << "data:image/png;base64" << 30000 << qint64(3000) << "";
    QTest::newRow("no type") << "data:;base64" << 10 << qint64(100) << "";
}

void TestCoverAddress::embedded_image() {
    QFETCH(QString, header);
    QFETCH(int, size);
    QFETCH(qint64, max_bytes);
    QFETCH(QString, extension);
    // The bytes depend on the size alone, so the two 10-byte rows expecting jpg and webp show that
    // the extension follows the type in the header.
    QByteArray image = cover_image_bytes(size);
    const QString art = header + u',' + QString::fromLatin1(image.toBase64());

    const CoverAddress cover = cover_from_art_url(art, options(max_bytes));
    QVERIFY(!cover.cover_url);
    if (extension.isEmpty()) {
        QVERIFY2(!cover.cover_file, qPrintable(text(cover.cover_file)));
        return;
    }
    // Ends the test on an empty optional, before the lines below dereference it.
    QVERIFY(cover.cover_file);
    QVERIFY(cover.cover_file->startsWith(options().folder + u'/'));
    QVERIFY(cover.cover_file->endsWith(u'.' + extension));
    QCOMPARE(read_file(*cover.cover_file), image);
}

void TestCoverAddress::same_image_same_file_new_image_new_file() {
    // The escape \xFF ends at the "o" because that is no hex digit; a text starting with a digit
    // or a to f would be drawn into it. Both images are six bytes long, so their length cannot
    // tell them apart.
    const QString one = QStringLiteral("data:image/png;base64,") +
                        QString::fromLatin1(QByteArray("\xFF\xD8\xFFone").toBase64());
    const QString two = QStringLiteral("data:image/png;base64,") +
                        QString::fromLatin1(QByteArray("\xFF\xD8\xFFtwo").toBase64());
    const std::optional<QString> first = cover_from_art_url(one, options()).cover_file;
    const std::optional<QString> again = cover_from_art_url(one, options()).cover_file;
    const std::optional<QString> other = cover_from_art_url(two, options()).cover_file;
    QVERIFY(first && again && other);
    // The cover transfer skips a path it has just sent: the same picture must
    // keep its path, a new one must get a new path.
    QCOMPARE(*again, *first);
    QVERIFY(*other != *first);
    // Read only after all three calls, so this also shows that the second image did not overwrite
    // the first one's file.
    QCOMPARE(read_file(*first), QByteArray("\xFF\xD8\xFFone"));
    QCOMPARE(read_file(*other), QByteArray("\xFF\xD8\xFFtwo"));
}

void TestCoverAddress::embedded_image_needs_a_folder() {
    // An image (JPEG's mark and a byte), which a usable folder would take.
    const QString art = QStringLiteral("data:image/jpeg;base64,/9j/AA==");
    // Shows first that the image itself is accepted, so the refusals below can only come from the
    // folder.
    QVERIFY(cover_from_art_url(art, options()).cover_file);
    QVERIFY(!cover_from_art_url(art).cover_file);
    // A folder that cannot be made: no cover, no crash.
    QFile blocker(_dir.filePath(QStringLiteral("blocker")));
    // Opening for writing creates a regular file, and no directory can be made beneath one,
    // whatever the user's permissions.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    CoverOptions o;
    o.folder = blocker.fileName() + QStringLiteral("/covers");
    QVERIFY(!cover_from_art_url(art, o).cover_file);
}

QTEST_GUILESS_MAIN(TestCoverAddress)
#include "tst_cover_address.moc"
