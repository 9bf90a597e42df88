/*
 * Checks how ThumbnailManager turns a track's thumbnail into a cached picture file: the file's
 * name, the sizes of the read requests, and the outcome when reading or writing fails. Tests hand
 * it a FakeThumbnail, whose recorded opens and requests show what was asked of it, and then look
 * at the files left in the cache folder. init() gives each test row an empty folder and turns
 * unexpected warnings into failures, so a test that provokes a warning must announce it before the
 * call that causes it.
 */
#include "fake_thumbnail.h"
#include "media/win/thumbnail_manager.h"
#include "prefs/platform_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

MediaProperties track(const QString &title, const QString &artist, const QString &album,
                      std::shared_ptr<Thumbnail> thumbnail) {
    return MediaProperties{title, artist, album, std::move(thumbnail)};
}

// Makes bytes that depend on their position, so that swapped or repeated blocks show in a
// comparison. Without the i / 251 part the bytes would repeat every 256, and two blocks of 1048576
// would be equal; with it byte 0 is 0 while byte 1048576 is 4177 & 0xff = 81.
QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Must run before the call that warns. It covers a single warning, and the test fails if that one
// never comes. The argument goes into the pattern as it is, so it is read as a regular expression,
// and an empty one accepts whatever reason follows.
void expect_diagnostic(const char *about) {
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Thumbnail not cached: .*") +
                                            QString::fromLatin1(about)));
}

} // namespace

class TestThumbnailManager : public QObject {
    Q_OBJECT

    QTemporaryDir _config;
    // Optional so that init() can replace it: emplace() destroys the former folder with its files
    // before making the next.
    std::optional<QTemporaryDir> _cache;

    QStringList cached_files() const {
        // Hidden files count too, so a leftover under a dotted name would not go unnoticed.
        return QDir(_cache->path()).entryList(QDir::Files | QDir::Hidden);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_config.isValid());
        // Has to be set before a manager is made without a folder: the default one is looked up
        // under this path, and the test must not write into the user's own configuration.
        qputenv(platform_paths::CONFIG_HOME_VARIABLE, QFile::encodeName(_config.path()));
    }

    void init() {
        _cache.emplace();
        QVERIFY(_cache->isValid());
        // Holds for the current test function only, which is why it is set here and not in
        // initTestCase().
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void default_folder_is_created_in_configuration_folder() {
        const ThumbnailManager manager;
        const QString expected =
            QDir(_config.path()).filePath(QStringLiteral("tavelorium/thumbnail_cache"));
        QCOMPARE(manager.cache_folder(), expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    void safe_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Characters are dropped, not replaced: the slash leaves the two blanks around it, while
        // the blanks at the end are trimmed. The blank in front of " Song" below shows that the
        // start is not trimmed.
        QTest::newRow("punctuation")
            << QStringLiteral("Hey / You?  ") << QStringLiteral("Hey  You");
        QTest::newRow("kept marks") << QStringLiteral("a-b_c.d e") << QStringLiteral("a-b_c.d e");
        QTest::newRow("letters of any script")
            << QStringLiteral("Čajkovskij Чайковский 柴可夫斯基")
            << QStringLiteral("Čajkovskij Чайковский 柴可夫斯基");
        QTest::newRow("numeric values") << QStringLiteral("x²½Ⅻ٣") << QStringLiteral("x²½Ⅻ٣");
        QTest::newRow("symbols and emoji")
            << QStringLiteral("♪ Song 🎵!") << QStringLiteral(" Song");
        QTest::newRow("only removable") << QStringLiteral("???") << QString();
    }
    void safe_text() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ThumbnailManager::safe_text(text), expected);
    }

    void file_names_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("name");
        // The digits are the start of the MD5 of title + artist + album, each
        // empty one read as "unknown".
        QTest::newRow("plain") << "Song"
                               << "Band"
                               << ""
                               << "Band_Song_2bd0e270.png";
        // The name is artist, title and digits joined by underscores, and blanks in the cleaned
        // texts become underscores too: "Hey  You" turns into "Hey__You".
        QTest::newRow("removed characters") << "Hey / You?  "
                                            << "A/B"
                                            << ""
                                            << "AB_Hey__You_2b324842.png";
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "unknown_unknown_9a66a68c.png";
        QTest::newRow("empty title part") << "???"
                                          << "Band"
                                          << ""
                                          << "Band__7c1e93a8.png";
        QTest::newRow("album 1") << "Song"
                                 << "Band"
                                 << "Album1"
                                 << "Band_Song_04fc4907.png";
        // The album shows only in the digits, and these keep the covers of two albums apart when
        // artist and title agree.
        QTest::newRow("album 2") << "Song"
                                 << "Band"
                                 << "Album2"
                                 << "Band_Song_472b9e03.png";
    }
    void file_names() {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(QString, name);
        ThumbnailManager manager(AsyncManager(), _cache->path());
        const auto path = manager.get_thumbnail_cached(
            track(title, artist, album, std::make_shared<FakeThumbnail>()));
        QCOMPARE(path, QDir(_cache->path()).filePath(name));
        QCOMPARE(cached_files(), QStringList{name});
    }

    void second_request_uses_cached_file() {
        ThumbnailManager manager(AsyncManager(), _cache->path());
        auto first = std::make_shared<FakeThumbnail>(QByteArray("first cover"));
        const auto written = manager.get_thumbnail_cached(track("Song", "Band", "LP", first));
        QVERIFY(written);
        QCOMPARE(first->opens, 1);

        // Other bytes under the same track texts: had the manager read or rewritten anything, the
        // open count or the file's content would tell.
        auto second = std::make_shared<FakeThumbnail>(QByteArray("another cover"));
        QCOMPARE(manager.get_thumbnail_cached(track("Song", "Band", "LP", second)), written);
        QCOMPARE(second->opens, 0);
        QFile file(*written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("first cover"));
    }

    void reads_in_bounded_requests_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QList<quint32>>("requests");
        QTest::newRow("one read") << qsizetype(300000) << QList<quint32>{300000};
        // 3000000 - 2 * 1048576 = 902848: the last request asks for just the remainder. In the
        // next row nothing remains after the first, so no further request may follow.
        QTest::newRow("three reads")
            << qsizetype(3000000) << QList<quint32>{1048576, 1048576, 902848};
        QTest::newRow("exactly one request size") << qsizetype(1048576) << QList<quint32>{1048576};
    }
    void reads_in_bounded_requests() {
        QFETCH(qsizetype, size);
        QFETCH(QList<quint32>, requests);
        ThumbnailManager manager(AsyncManager(), _cache->path());
        auto thumbnail = std::make_shared<FakeThumbnail>(pattern(size));
        const auto path = manager.save_thumbnail(track("Big", "Band", "", thumbnail));
        QVERIFY(path);
        QCOMPARE(thumbnail->requests, requests);
        // One buffer, sized by the first and largest request, has to serve all the reads.
        QCOMPARE(thumbnail->buffers, QList<quint32>{requests.first()});
        QFile file(*path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), thumbnail->data);
    }

    void short_read_ends_the_reading() {
        ThumbnailManager manager(AsyncManager(), _cache->path());
        auto thumbnail = std::make_shared<FakeThumbnail>(pattern(3000000));
        // The first request for 1048576 bytes gets 1000. Fewer than asked counts as the end, so no
        // second request follows and the 1000 bytes are kept as the file.
        thumbnail->most_per_read = 1000;
        const auto path = manager.save_thumbnail(track("Slow", "Band", "", thumbnail));
        QVERIFY(path);
        QCOMPARE(thumbnail->requests, QList<quint32>{1048576});
        QCOMPARE(QFileInfo(*path).size(), 1000);
    }

    void stream_without_size_is_read_up_to_one_request() {
        ThumbnailManager manager(AsyncManager(), _cache->path());
        auto thumbnail = std::make_shared<FakeThumbnail>(pattern(5000));
        // With no size to go by, one full request is made, and what it delivers, here 5000 bytes,
        // is the whole file.
        thumbnail->reported_size.reset();
        const auto path = manager.save_thumbnail(track("Unsized", "Band", "", thumbnail));
        QVERIFY(path);
        QCOMPARE(thumbnail->requests, QList<quint32>{1048576});
        QCOMPARE(QFileInfo(*path).size(), 5000);
    }

    void nothing_to_read_gives_no_file_data() {
        QTest::addColumn<bool>("has_thumbnail");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint64>("reported");
        QTest::newRow("no thumbnail") << false << QByteArray() << quint64(0);
        // Size 0 ends the matter before a read, although the fake has data; the row below does
        // read and gets nothing. Neither is a failure, so no warning is announced.
        QTest::newRow("size 0") << true << QByteArray("unseen") << quint64(0);
        QTest::newRow("nothing delivered") << true << QByteArray() << quint64(4096);
    }
    void nothing_to_read_gives_no_file() {
        QFETCH(bool, has_thumbnail);
        QFETCH(QByteArray, data);
        QFETCH(quint64, reported);
        ThumbnailManager manager(AsyncManager(), _cache->path());
        std::shared_ptr<FakeThumbnail> thumbnail;
        if (has_thumbnail) {
            thumbnail = std::make_shared<FakeThumbnail>(data);
            thumbnail->reported_size = reported;
        }
        QCOMPARE(manager.get_thumbnail_cached(track("Quiet", "Band", "", thumbnail)), std::nullopt);
        QVERIFY(cached_files().isEmpty());
        if (thumbnail && reported == 0)
            QVERIFY(thumbnail->requests.isEmpty());
    }

    void failed_open_is_retried_next_time() {
        ThumbnailManager manager(AsyncManager(), _cache->path());
        auto thumbnail = std::make_shared<FakeThumbnail>();
        thumbnail->fail_open = true;
        const MediaProperties properties = track("Locked", "Band", "", thumbnail);
        expect_diagnostic("access denied");
        QCOMPARE(manager.get_thumbnail_cached(properties), std::nullopt);
        QVERIFY(cached_files().isEmpty());

        // The failure must not be remembered: the same properties succeed now, and the count of 2
        // includes the failed open.
        thumbnail->fail_open = false;
        QVERIFY(manager.get_thumbnail_cached(properties));
        QCOMPARE(thumbnail->opens, 2);
    }

    // A thumbnail that never opens holds its caller no longer than the bound;
    // the reading goes on and still fills the cache when it comes, even after
    // the manager is gone.
    void silent_thumbnail_is_given_up_and_cached_late() {
        auto thumbnail = std::make_shared<FakeThumbnail>();
        Completion<void> open;
        thumbnail->hold_open = open;
        const MediaProperties properties = track("Slow", "Band", "", thumbnail);
        {
            ThumbnailManager manager(AsyncManager(), _cache->path(), std::chrono::milliseconds(30));
            expect_diagnostic("no answer within 30 ms");
            QCOMPARE(manager.get_thumbnail_cached(properties), std::nullopt);
            QVERIFY(cached_files().isEmpty());
        }
        open.resolve();
        // Written aside first: the cover is there once its own name is.
        const auto covers = [this] {
            return cached_files().filter(QRegularExpression(QStringLiteral("\\.png$")));
        };
        // The late write ends at no fixed moment, so the check is repeated until it has.
        QTRY_COMPARE(covers().size(), 1);
        QFile file(QDir(_cache->path()).filePath(covers().constFirst()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("png!"));
    }

    void name_too_long_for_file_system() {
        ThumbnailManager manager(AsyncManager(), _cache->path());
        auto thumbnail = std::make_shared<FakeThumbnail>();
        // The wording of the system's reason differs, so any is accepted. The one open counted
        // below shows that the thumbnail was opened before the 300-letter title made the writing
        // fail.
        expect_diagnostic("");
        QCOMPARE(manager.get_thumbnail_cached(track(QString(300, u'a'), "Band", "", thumbnail)),
                 std::nullopt);
        QCOMPARE(thumbnail->opens, 1);
        QVERIFY(cached_files().isEmpty());
    }

    void unwritable_folder() {
        ThumbnailManager manager(AsyncManager(), _cache->path());
        // The manager is made first, so that its folder exists and is lost afterwards. A file in
        // its place makes writing fail whatever rights the user has.
        QVERIFY(QDir(_cache->path()).removeRecursively());
        QVERIFY(QFile(_cache->path()).open(QIODevice::WriteOnly)); // a file where the folder was
        expect_diagnostic("");
        QCOMPARE(manager.get_thumbnail_cached(
                     track("Song", "Band", "", std::make_shared<FakeThumbnail>())),
                 std::nullopt);
        // The temporary folder's clean-up removes folders only.
        QVERIFY(QFile::remove(_cache->path()));
    }
};

QTEST_GUILESS_MAIN(TestThumbnailManager)
#include "tst_thumbnail_manager.moc"
