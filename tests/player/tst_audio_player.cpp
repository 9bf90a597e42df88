// The player widget: records, covers from files and web addresses (decoded
// off the GUI thread, the newest record winning), gestures on the cover and
// the display preferences.

#include "cover_server.h"
#include "player_fixture.h"

#include "player/audio_player.h"
#include "player/cover_fetcher.h"
#include "player/cover_loader.h"
#include "player/pressed_toggle_animation.h"
#include "prefs/prefs.h"
#include "widgets/qt_image.h"
#include "widgets/qt_label.h"
#include "widgets/qt_overlay.h"
#include "widgets/qt_spinner_dots.h"

#include <QBuffer>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// PNG is lossless, so the exact fill colour comes back after decoding and the tests can compare it
// with ==. RGB32 has no alpha, so nothing behind the cover can tint it either.
QByteArray png_of(QColor color, int side = 64) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// False when the file can't be opened or only part of the bytes went in. WriteOnly truncates, so a
// fixture file can be overwritten with shorter content, and the QFile closes and flushes on
// return, before a caller passes the path on.
bool write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Song and artist are the same in each record, so two records differ only in their cover unless a
// test changes more. The play state is left as AudioMeta has it.
AudioMeta record(std::optional<QString> cover_file, std::optional<QString> cover_url = {}) {
    AudioMeta meta;
    meta.song = QStringLiteral("Song");
    meta.artist = QStringLiteral("Artist");
    meta.cover_file = std::move(cover_file);
    meta.cover_url = std::move(cover_url);
    return meta;
}

// QIcon has no equality operator, so icons are compared by the pixels they render at one fixed
// size.
QImage icon_image(const QIcon &icon) {
    return icon.pixmap(QSize(32, 32)).toImage();
}

// The colour in the middle of what the cover view shows.
QColor shown_colour(const AudioPlayer &player) {
    // An empty pixmap gives an invalid QColor here, which equals none of the expected colours, so
    // a missing cover fails the comparison instead of passing by chance.
    const QPixmap shown = player.ui.cover->pixmap();
    return shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2);
}

// Animations are counted as children of the cover overlay, so one leaves the count only when its
// object is deleted, not when it merely stops or hides.
int animations(const AudioPlayer &player) {
    return int(player.ui.cover_overlay->findChildren<PressedToggleAnimation *>().size());
}

} // namespace

// Qt Test runs the private slots in the order declared; a slot named like another plus _data
// supplies its rows. The fixture, the fake player and the preferences live through the whole run,
// while the AudioPlayer is new for each test and each row. A test that changes preferences, the
// fake's record or a shared file therefore puts them back at its end.
class TestAudioPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::PlayerFixture> _fixture;
    // The backend that the player's commands reach. Its command list and its record outlast each
    // AudioPlayer.
    std::shared_ptr<FakeMediaPlayer> _media;
    std::unique_ptr<AudioPlayer> _player;
    QTemporaryDir _files;
    QString _red, _blue, _big, _broken;

    // Runs the event loop until no cover is on its way, for 5 seconds at most by default. It
    // relies on set_meta() marking a cover as pending before it returns; otherwise it would end at
    // once. On a timeout the macro returns from this helper only: the failure is recorded, but the
    // calling test goes on.
    void settle() { QTRY_VERIFY(!_player->is_cover_pending()); }

private Q_SLOTS:
    // Runs once before all tests; a failed check here stops the whole run, since no test can do
    // without the fixture, the fake player and the image files.
    void initTestCase() {
        _fixture = std::make_unique<wintest::PlayerFixture>();
        QVERIFY(_fixture->config_ok());
        _media = _fixture->add_active(QStringLiteral("mpv"));
        QVERIFY(_media);

        _red = _files.filePath(QStringLiteral("red.png"));
        _blue = _files.filePath(QStringLiteral("blue.png"));
        _broken = _files.filePath(QStringLiteral("broken.jpg"));
        QVERIFY(write_file(_red, png_of(Qt::red)));
        QVERIFY(write_file(_blue, png_of(Qt::blue)));
        // The name says JPEG but the content is plain text, so the file opens and reads well and
        // fails only at decoding.
        QVERIFY(write_file(_broken, "not an image"));
        // Large enough that decoding it is still under way when the next
        // record arrives.
        _big = _files.filePath(QStringLiteral("big.jpg"));
        // Decoded, this takes 4000 × 4000 × 4 bytes, 64 MB, against 16 KB for the 64-pixel covers.
        // Its green also differs from both small covers, so if it wrongly ended up on screen the
        // colour would tell.
        QImage big(4000, 4000, QImage::Format_RGB32);
        big.fill(Qt::green);
        QVERIFY(big.save(_big, "JPEG", 95));
    }

    // Runs before each test and each data row. A new player starts without a cover or a play state
    // from the previous test; the commands must be cleared by hand because the fake is kept.
    void init() {
        _player.reset(_fixture->make_player());
        _player->resize(340, 480);
        _media->commands.clear();
    }

    // Runs after a failed test too. The player goes while the fixture that made it still exists.
    void cleanup() { _player.reset(); }

    // The window has to be on screen first: isVisible() is false for children of an unshown
    // window, and the layout gives no dependable geometry before that.
    void fresh_layout() {
        QVERIFY(wintest::WindowFixture::show_and_wait(_player.get()));
        QVERIFY(_player->ui.cover_spinner->isHidden());
        QVERIFY(_player->ui.cover_overlay_meta->isVisible());
        QCOMPARE(icon_image(_player->ui.btn_toggle->icon()), icon_image(_player->icon_play));
        // QRect::bottom() is top + height - 1, so "less than" lets the two areas touch: an overlay
        // 300 high at y 0 has its bottom at 299, and the body may start at 300.
        QVERIFY(_player->ui.cover_overlay->geometry().bottom() <
                _player->ui.body_group->geometry().top());
        // Extra height goes to the cover; the body keeps its own.
        const int body = _player->ui.body_group->height();
        const int cover = _player->ui.cover_overlay->height();
        _player->resize(340, 680);
        // init() made the window 480 high, so 680 adds 200, and all of it has to show up in the
        // overlay. The wait leaves time for the resize to pass through the window system and the
        // layout.
        QTRY_COMPARE(_player->ui.cover_overlay->height(), cover + 200);
        QCOMPARE(_player->ui.body_group->height(), body);
        // The metadata band darkens only the cover's bottom edge, whatever
        // the cover's height.
        for (const QSize size : {QSize(340, 680), QSize(500, 1000)}) {
            _player->resize(size);
            // The band's place is checked only after the overlay has taken its new width. It keeps
            // its 120 pixels and follows the bottom edge: in an overlay 600 high it would start at
            // y 480.
            QTRY_COMPARE(_player->ui.cover_overlay->width(), size.width());
            QCOMPARE(_player->ui.cover_overlay_meta->geometry(),
                     QRect(0, _player->ui.cover_overlay->height() - 120,
                           _player->ui.cover_overlay->width(), 120));
        }
    }

    // The three records go to the same player one after the other, since each step checks what the
    // previous record leaves behind: the play state survives a record without one, but not the
    // absence of a record.
    void record_texts_and_play_state() {
        AudioMeta meta;
        meta.song = QString();
        meta.artist = QStringLiteral("Björk");
        meta.playing = true;
        _player->set_meta(meta);
        QCOMPARE(_player->ui.song_name->full_text(), QStringLiteral("Unknown"));
        QCOMPARE(_player->ui.artist_name->full_text(), QStringLiteral("Björk"));
        QVERIFY(_player->is_playing);
        // The button shows what a press would do, so it has the pause icon while playing.
        QCOMPARE(icon_image(_player->ui.btn_toggle->icon()), icon_image(_player->icon_pause));

        // No play state: the last one stays.
        meta.playing.reset();
        _player->set_meta(meta);
        QVERIFY(_player->is_playing);
        QCOMPARE(icon_image(_player->ui.btn_toggle->icon()), icon_image(_player->icon_pause));

        // No record at all: the empty state.
        _player->set_meta(std::nullopt);
        QCOMPARE(_player->ui.artist_name->full_text(), QStringLiteral("Unknown"));
        // No record means no player, and nothing plays.
        QVERIFY(!_player->is_playing);
        QCOMPARE(icon_image(_player->ui.btn_toggle->icon()), icon_image(_player->icon_play));
    }

    // click() works without showing the window. The whole list is compared, so an extra, missing
    // or swapped command fails as well.
    void buttons_command_the_controller() {
        _player->ui.btn_prev->click();
        _player->ui.btn_toggle->click();
        _player->ui.btn_next->click();
        QCOMPARE(_media->commands,
                 (QList<AudioCommand>{AudioCommand::PREV_SONG, AudioCommand::PLAY_PAUSE,
                                      AudioCommand::NEXT_SONG}));
    }

    // Here the player fetches the record from the active media player itself, instead of being
    // given one. The text is there when on_show() returns; the cover needs the event loop.
    void on_show_fetches_the_current_record() {
        _media->meta = record(_red);
        _media->meta.song = QStringLiteral("Current");
        _player->on_show();
        QCOMPARE(_player->ui.song_name->full_text(), QStringLiteral("Current"));
        settle();
        QCOMPARE(_player->_current_cover_uri, _red);
        // The fake outlives this test, so its record is emptied for the players made later.
        _media->meta = AudioMeta{};
    }

    // Covers both ways a repeated path can be recognised: against the load still running, and
    // against the cover already on screen. The signal count shows that the cover isn't put up a
    // second time.
    void same_file_twice_loads_once() {
        QSignalSpy shown(_player.get(), &AudioPlayer::cover_shown);
        _player->set_meta(record(_red));
        _player->set_meta(record(_red)); // while the first is still on its way
        settle();
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(_player->_current_cover_uri, _red);
        QCOMPARE(shown_colour(*_player), QColor(Qt::red));
        // force_mode is set only for the default cover, to "contain". Unset, it means a real cover
        // is shown and follows the fill preference; the other tests tell the two apart this way.
        QVERIFY(!_player->ui.cover->force_mode);

        _player->set_meta(record(_red)); // once on screen
        // Checked without running the event loop: the repeated record must not even start a load.
        QVERIFY(!_player->is_cover_pending());
        QCOMPARE(shown.count(), 1);
    }

    // A failed cover leaves _current_cover_uri empty. If the path were kept, the second record
    // would look like one already on screen and the repaired file would never be read.
    void failing_file_falls_back_and_is_retried() {
        _player->set_meta(record(_broken));
        settle();
        QVERIFY(!_player->_current_cover_uri);
        QCOMPARE(_player->ui.cover->force_mode, QStringLiteral("contain"));

        // PNG bytes under a .jpg name: the cover must be decoded by its content, not by its
        // suffix.
        QVERIFY(write_file(_broken, png_of(Qt::blue)));
        _player->set_meta(record(_broken));
        settle();
        QCOMPARE(_player->_current_cover_uri, _broken);
        QCOMPARE(shown_colour(*_player), QColor(Qt::blue));
        QVERIFY(write_file(_broken, "not an image"));
    }

    void newer_record_wins_over_a_large_cover() {
        _player->set_meta(record(_big));
        // Makes sure the large cover really is on its way when the next record comes; otherwise
        // the test would prove nothing about the order of results.
        QVERIFY(_player->is_cover_pending());
        _player->set_meta(record(_blue));
        settle();
        QCOMPARE(_player->_current_cover_uri, _blue);
        // The address alone could be right while a late result had replaced the picture, so the
        // pixels are checked too: green would mean the large cover came in last.
        QCOMPARE(shown_colour(*_player), QColor(Qt::blue));

        // A record without a cover also wins over one still decoding.
        _player->set_meta(record(_big));
        _player->set_meta(record(std::nullopt));
        settle();
        QVERIFY(!_player->_current_cover_uri);
        QCOMPARE(_player->ui.cover->force_mode, QStringLiteral("contain"));

        // And the large cover on its own arrives, shrunk on the way.
        _player->set_meta(record(_big));
        settle();
        QCOMPARE(_player->_current_cover_uri, _big);
        // Calls the loader directly, on the test's own thread, to see the size limit at work: 4000
        // × 4000 with a limit of 1000 comes back at a quarter of each side.
        QCOMPARE(CoverLoader::read_image(_big, {}, 1000).size(), QSize(1000, 1000));
    }

    // The spinner belongs to downloads, so its staying hidden shows that the address isn't used
    // when the record has a file.
    void file_cover_comes_before_the_address() {
        _player->set_meta(record(_red, QStringLiteral("http://127.0.0.1:9/never")));
        settle();
        QCOMPARE(_player->_current_cover_uri, _red);
        QVERIFY(_player->ui.cover_spinner->isHidden());
    }

    // The steps build on each other: one server counts the requests for each path from start to
    // end, and the cover left by one step is the starting point of the next.
    void web_covers() {
        CoverServer server;
        QVERIFY(server.ok());
        server.routes[QStringLiteral("/red.png")].body = png_of(Qt::red);
        // The fields are status, type, body and held, in that order; the last one keeps the
        // request open until release().
        server.routes[QStringLiteral("/slow.png")] = {"200 OK", "image/png", png_of(Qt::green),
                                                      true};
        server.routes[QStringLiteral("/text")] = {"200 OK", "text/html", "<html>hi</html>", false};
        const QString red = server.url(QStringLiteral("/red.png")).toString();
        const QString slow = server.url(QStringLiteral("/slow.png")).toString();

        // An address that serves an image.
        _player->set_meta(record(std::nullopt, red));
        // This window is never shown, so isVisible() would be false in any case. isHidden() reads
        // the spinner's own flag.
        QVERIFY(!_player->ui.cover_spinner->isHidden());
        QTRY_COMPARE(_player->_current_cover_uri, red);
        QVERIFY(_player->ui.cover_spinner->isHidden());
        QCOMPARE(shown_colour(*_player), QColor(Qt::red));
        // Once on screen, the same address is not fetched again.
        _player->set_meta(record(std::nullopt, red));
        QVERIFY(_player->ui.cover_spinner->isHidden());
        QCOMPARE(server.requests(QStringLiteral("/red.png")), 1);

        // Not an image, and an error status: the default cover.
        _player->set_meta(record(std::nullopt, server.url(QStringLiteral("/text")).toString()));
        // The red cover left force_mode unset, so a value here means that the default cover has
        // taken its place.
        QTRY_VERIFY(_player->ui.cover->force_mode.has_value());
        settle();
        QVERIFY(!_player->_current_cover_uri);
        // Puts a real cover back first, so that the empty address after the next record comes from
        // the error status and not from the failure before it.
        _player->set_meta(record(std::nullopt, red));
        QTRY_COMPARE(_player->_current_cover_uri, red);
        // The server has no route for this path and answers it with 404.
        _player->set_meta(record(std::nullopt, server.url(QStringLiteral("/gone")).toString()));
        QTRY_VERIFY(!_player->_current_cover_uri);
        QVERIFY(_player->ui.cover_spinner->isHidden());

        // A newer address aborts the running download; the spinner stays up
        // for the newer one.
        _player->set_meta(record(std::nullopt, slow));
        // Waits until the request has reached the server, so that the next record meets a running
        // download and not one still to be started.
        QTRY_COMPARE(server.requests(QStringLiteral("/slow.png")), 1);
        QVERIFY(!_player->ui.cover_spinner->isHidden());
        server.routes[QStringLiteral("/red2.png")] = {"200 OK", "image/png", png_of(Qt::red), true};
        const QString red2 = server.url(QStringLiteral("/red2.png")).toString();
        _player->set_meta(record(std::nullopt, red2));
        QVERIFY(!_player->ui.cover_spinner->isHidden());
        // Both requests are now held, and the older is released first. If its download were still
        // wanted, its green cover would have the head start.
        QTRY_COMPARE(server.requests(QStringLiteral("/red2.png")), 1);
        server.release(QStringLiteral("/slow.png"));
        server.release(QStringLiteral("/red2.png"));
        QTRY_COMPARE(_player->_current_cover_uri, red2);
        QVERIFY(_player->ui.cover_spinner->isHidden());

        // An older download finishing after a newer cover from a file has
        // been shown leaves that cover alone.
        server.routes[QStringLiteral("/slow.png")].held = true;
        _player->set_meta(record(std::nullopt, slow));
        // The second request for this path in the test: the first was released above, and the
        // route was held again after that.
        QTRY_COMPARE(server.requests(QStringLiteral("/slow.png")), 2);
        _player->set_meta(record(_blue));
        QVERIFY(_player->ui.cover_spinner->isHidden());
        settle();
        server.release(QStringLiteral("/slow.png"));
        QCOMPARE(_player->_current_cover_uri, _blue);
        QCOMPARE(shown_colour(*_player), QColor(Qt::blue));
    }

    // A server that never answers, and one that streams without end: each
    // download ends within its limits and falls back as a failed one.
    void web_covers_are_bounded_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("endless");
        QTest::newRow("never answers") << "/silent.png" << false;
        QTest::newRow("streams without end") << "/endless.png" << true;
    }

    // The same checks run for both rows; only the limit that ends the download differs.
    void web_covers_are_bounded() {
        QFETCH(QString, path);
        QFETCH(bool, endless);
        CoverServer server;
        QVERIFY(server.ok());
        CoverServer::Route &route = server.routes[path];
        route.held = !endless;
        route.endless = endless;
        // 64 KiB per round against a limit of 1 MiB: the endless answer reaches the limit after 16
        // rounds. The content is no image, but the download has to end before that could matter.
        route.body = QByteArray(64 * 1024, 'x');
        // Limits a test can wait out; the endless one meets the size limit
        // long before its time is up.
        const auto time_limit = std::chrono::milliseconds(endless ? 60000 : 1500);
        _player->cover_fetcher().set_download_limits(1024 * 1024, time_limit);

        // Starts from a real cover, so the empty address and the "contain" mode below are a change
        // made by the failed download and not the state of a new player.
        _player->set_meta(record(_red));
        settle();
        _player->set_meta(record(std::nullopt, server.url(path).toString()));
        QVERIFY(!_player->ui.cover_spinner->isHidden());
        QTRY_COMPARE(server.requests(path), 1);
        // The wait is longer than the silent row's 1.5 seconds and shorter than the endless row's
        // 60, so the endless row can pass only through its size limit.
        QTRY_VERIFY_WITH_TIMEOUT(!_player->is_cover_pending(), 30000);
        QVERIFY(_player->ui.cover_spinner->isHidden());
        QVERIFY(!_player->_current_cover_uri);
        QCOMPARE(_player->ui.cover->force_mode, QStringLiteral("contain"));
        // Failed, so the next record naming it tries again.
        if (!endless) {
            _player->set_meta(record(std::nullopt, server.url(path).toString()));
            QTRY_COMPARE(server.requests(path), 2);
        }
    }

    // A cover "file" that is a FIFO with no writer: opening it would wait for
    // ever, and the player, its loader and so the application's exit with it.
    void a_fifo_cover_is_no_cover() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("cover.jpg"));
        // The name looks like that of any JPEG file, so only the file's type can give it away.
        // mkfifo() takes the path in the file system's encoding, hence encodeName().
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        _player->set_meta(record(_red));
        settle();
        _player->set_meta(record(fifo));
        QTRY_VERIFY_WITH_TIMEOUT(!_player->is_cover_pending(), 10000);
        QVERIFY(!_player->_current_cover_uri);
        QCOMPARE(_player->ui.cover->force_mode, QStringLiteral("contain"));
        // Called on the test's own thread: if the loader opened the pipe, the test itself would
        // hang here.
        QVERIFY(CoverLoader::read_image(fifo, {}, 100).isNull());
        // The worker is free for the next cover.
        _player->set_meta(record(_blue));
        settle();
        QCOMPARE(_player->_current_cover_uri, _blue);
    }

    // Records faster than anyone can read, as a player that sends dozens a
    // second with very long titles: the view shows the newest of a burst, once,
    // with its texts cut for the labels.
    void the_newest_posted_record_wins() {
        QSignalSpy shown(_player.get(), &AudioPlayer::cover_shown);
        const QString long_title = QStringLiteral("T").repeated(12000);
        // Odd numbers get the red cover and are paused, even ones get blue and play. The last is
        // 49, so red and paused have to remain, and a leftover from 48 would show in either.
        for (int i = 0; i < 50; ++i) {
            AudioMeta meta = record(i % 2 ? _red : _blue);
            meta.song = QString::number(i) + long_title;
            meta.playing = i % 2 == 0;
            _player->post_meta(meta);
        }
        // Nothing is shown while the burst is still being handed over.
        QVERIFY(!_player->ui.song_name->full_text().endsWith(u'T'));
        // Three characters are enough to tell 49 from 4, which would begin with "4TT". The full
        // title has 12002 characters, far more than the label is given.
        QTRY_COMPARE(_player->ui.song_name->full_text().left(3), QStringLiteral("49T"));
        QCOMPARE(_player->ui.song_name->full_text().size(), AudioPlayer::MAX_SHOWN_TEXT);
        settle();
        QCOMPARE(_player->_current_cover_uri, _red);
        QVERIFY(!_player->is_playing);
        QCOMPARE(shown.count(), 1);

        // A record shown directly supersedes one still posted.
        AudioMeta posted = record(_blue);
        posted.song = QStringLiteral("Older");
        _player->post_meta(posted);
        AudioMeta direct = record(_red);
        direct.song = QStringLiteral("Newer");
        _player->set_meta(direct);
        // Gives the posted record its chance to arrive. It has to be dropped, although it's
        // delivered after the newer one was shown.
        QCoreApplication::processEvents();
        QCOMPARE(_player->ui.song_name->full_text(), QStringLiteral("Newer"));
    }

    // travel is the distance in pixels between press and release; toggle and switch_ are the two
    // click preferences; commands is the exact list expected. The limit lies between 3 and 4
    // pixels and applies to the left button only: forward still works after 40.
    void gestures_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("travel");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("switch_");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QList<AudioCommand>>("commands");

        // Typed constants, because a test row takes the value's type from the expression and it
        // must match the column's; a bare {} has no type to go by.
        const QList<AudioCommand> none;
        const QList<AudioCommand> play{AudioCommand::PLAY_PAUSE};
        QTest::newRow("left, 3 px") << Qt::LeftButton << 3 << true << true << false << play;
        QTest::newRow("left, 3 px, playing") << Qt::LeftButton << 3 << true << true << true << play;
        QTest::newRow("left, 4 px") << Qt::LeftButton << 4 << true << true << false << none;
        QTest::newRow("left, toggle off") << Qt::LeftButton << 0 << false << true << false << none;
        QTest::newRow("right") << Qt::RightButton << 0 << true << true << false << none;
        QTest::newRow("forward, 40 px") << Qt::ForwardButton << 40 << false << true << false
                                        << QList<AudioCommand>{AudioCommand::NEXT_SONG};
        QTest::newRow("back") << Qt::BackButton << 0 << false << true << false
                              << QList<AudioCommand>{AudioCommand::PREV_SONG};
        QTest::newRow("forward, switch off")
            << Qt::ForwardButton << 0 << true << false << false << none;
    }

    void gestures() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, travel);
        QFETCH(bool, toggle);
        QFETCH(bool, switch_);
        QFETCH(bool, playing);
        QFETCH(QList<AudioCommand>, commands);

        prefs().set(PrefsKey::TOGGLE_ON_COVER_CLICK,
                    toggle ? QStringLiteral("1") : QStringLiteral("0"));
        prefs().set(PrefsKey::SWITCH_ON_COVER_CLICK,
                    switch_ ? QStringLiteral("1") : QStringLiteral("0"));
        // init() made the player before these preferences were set, so they have to be applied to
        // it.
        _player->apply_settings();
        AudioMeta meta;
        meta.playing = playing;
        _player->set_meta(meta);
        QVERIFY(wintest::WindowFixture::show_and_wait(_player.get()));

        QtImage *cover = _player->ui.cover;
        const QPoint start(cover->width() / 2, cover->height() / 2);
        // Splits the travel over both axes so that the parts add up to it: 3 becomes (2, 1), 4
        // becomes (2, 2) and 40 becomes (20, 20). The longer axis is 2 for both 3 and 4, so the
        // two rows come out differently only if the sum of the axes counts.
        const QPoint end = start + QPoint(travel - travel / 2, travel / 2);
        QTest::mousePress(cover, button, {}, start);
        QTest::mouseRelease(cover, button, {}, end);

        QCOMPARE(_media->commands, commands);
        // One animation for each accepted gesture and none for an ignored one, so the picture
        // can't promise a command that wasn't sent.
        QCOMPARE(animations(*_player), commands.isEmpty() ? 0 : 1);
        if (!commands.isEmpty() && commands.first() == AudioCommand::PLAY_PAUSE)
            QVERIFY(!playing ==
                    !_player->is_playing); // a click leaves the state to the next record
        // Preferences outlive the player; later tests expect both at "1".
        prefs().set(PrefsKey::TOGGLE_ON_COVER_CLICK, QStringLiteral("1"));
        prefs().set(PrefsKey::SWITCH_ON_COVER_CLICK, QStringLiteral("1"));
    }

    // A second animation doesn't replace the first. Each lies over the cover, so it has to let
    // mouse events through or a quick second click would be lost, and each removes itself when
    // done.
    void animations_stack_and_go() {
        _player->ui.show_cover_toggle_anim(QStringLiteral("play"));
        _player->ui.show_cover_toggle_anim(QStringLiteral("next"));
        QCOMPARE(animations(*_player), 2);
        const auto stacked = _player->ui.cover_overlay->findChildren<PressedToggleAnimation *>();
        QVERIFY(stacked.last()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_COMPARE_WITH_TIMEOUT(animations(*_player), 0, 5000);
    }

    // The band, and the labels on it, need cover, meta and meta on cover all at once; with the
    // cover off the labels go to the body, as in "010011". A body with nothing in it is hidden
    // only while the cover is shown: "110000" hides it, "000000" keeps it so the window isn't left
    // blank.
    void display_preferences_data() {
        QTest::addColumn<QString>("prefs_"); // cover, fill, prev/next, toggle, meta, meta on cover
        QTest::addColumn<bool>("cover_area");
        QTest::addColumn<bool>("body");
        QTest::addColumn<bool>("band");
        QTest::addColumn<bool>("meta_group");
        QTest::addColumn<bool>("labels_on_cover");

        QTest::newRow("all on") << "111111" << true << true << true << false << true;
        QTest::newRow("meta below") << "111110" << true << true << false << true << false;
        QTest::newRow("no buttons, meta on cover")
            << "110011" << true << false << true << false << true;
        QTest::newRow("no buttons, meta below")
            << "110010" << true << true << false << true << false;
        QTest::newRow("no cover, meta to cover")
            << "010011" << false << true << false << true << false;
        QTest::newRow("only toggle") << "100100" << true << true << false << false << false;
        QTest::newRow("only cover") << "110000" << true << false << false << false << false;
        QTest::newRow("all off") << "000000" << false << true << false << false << false;
    }

    void display_preferences() {
        QFETCH(QString, prefs_);
        QFETCH(bool, cover_area);
        QFETCH(bool, body);
        QFETCH(bool, band);
        QFETCH(bool, meta_group);
        QFETCH(bool, labels_on_cover);

        // In the order of the digits in prefs_. For "110011" the cover, its filling, the meta and
        // its move to the cover are on, and both kinds of buttons are off.
        const PrefsKey keys[] = {PrefsKey::SHOW_COVER,     PrefsKey::FILL_COVER,
                                 PrefsKey::SHOW_PREV_NEXT, PrefsKey::SHOW_TOGGLE,
                                 PrefsKey::SHOW_META,      PrefsKey::MOVE_META_TO_COVER};
        for (int i = 0; i < 6; ++i)
            prefs().set(keys[i], QString(prefs_[i]));
        QVERIFY(wintest::WindowFixture::show_and_wait(_player.get()));
        _player->apply_settings();

        const AudioPlayerUi &ui = _player->ui;
        QCOMPARE(ui.cover_overlay->isVisible(), cover_area);
        QCOMPARE(ui.body_group->isVisible(), body);
        // isHidden() asks for the widget's own flag. isVisible() would also be false when just a
        // parent is hidden, and a band left on under a hidden cover would go unnoticed.
        QCOMPARE(!ui.cover_overlay_meta->isHidden(), band);
        QCOMPARE(!ui.meta_group->isHidden(), meta_group);
        // There is one set of labels, moved between the two places by changing their parent, so
        // the parent tells where they are.
        QCOMPARE(ui.song_name->parentWidget() == ui.cover_meta, labels_on_cover);
        QCOMPARE(ui.cover->mode,
                 prefs_[1] == u'1' ? QStringLiteral("cover") : QStringLiteral("contain"));
        // isVisibleTo() takes the parents up to the player into account, so a button inside a
        // hidden body counts as not visible.
        QCOMPARE(ui.btn_toggle->isVisibleTo(_player.get()), prefs_[3] == u'1');
        QCOMPARE(ui.btn_next->isVisibleTo(_player.get()), prefs_[2] == u'1');

        // Back to the defaults moves the labels where they were.
        for (PrefsKey key : keys)
            prefs().set(key, QStringLiteral("1"));
        _player->apply_settings();
        QCOMPARE(ui.song_name->parentWidget(), ui.cover_meta);
        prefs().set(PrefsKey::MOVE_META_TO_COVER, QStringLiteral("0"));
        _player->apply_settings();
        QCOMPARE(ui.song_name->parentWidget(), ui.meta_group);
        // The labels have left the group and come back; the group must still have its first layout
        // object, not a replacement.
        QCOMPARE(ui.meta_group->layout(), ui.meta_group_layout);
        prefs().set(PrefsKey::MOVE_META_TO_COVER, QStringLiteral("1"));
    }

    // mode holds the preference and force_mode overrides it. A real cover therefore follows the
    // preference without being loaded again, while the default cover doesn't.
    void fill_mode_follows_at_once() {
        _player->set_meta(record(_red));
        settle();
        prefs().set(PrefsKey::FILL_COVER, QStringLiteral("0"));
        _player->apply_settings();
        QCOMPARE(_player->ui.cover->mode, QStringLiteral("contain"));
        QVERIFY(!_player->ui.cover->force_mode);
        // The default cover stays contained whatever the preference.
        prefs().set(PrefsKey::FILL_COVER, QStringLiteral("1"));
        // There is nothing to load for this record, so the default cover is expected at once,
        // without settle().
        _player->set_meta(record(std::nullopt));
        _player->apply_settings();
        QCOMPARE(_player->ui.cover->force_mode, QStringLiteral("contain"));
    }
};

// Supplies main() with the QApplication that widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
