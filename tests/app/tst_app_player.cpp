// The application object's player operations: the mini player at start,
// the one player widget, the two kinds of mini player close, and records
// reaching the player only while it is on screen.

#include "app/app.h"
#include "app_support.h"
#include "player/audio_player.h"
#include "prefs/prefs.h"
#include "shell_support.h"
#include "ui/mini_player_window.h"
#include "widgets/qt_label.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

class TestAppPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir _config;
    std::unique_ptr<TaveloriumApp> _tavelorium;

    static AudioMeta record(const QString &song) {
        AudioMeta meta;
        meta.song = song;
        meta.artist = QStringLiteral("Artist");
        return meta;
    }

private Q_SLOTS:
    void initTestCase() {
        shell::use_private_config(_config);
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        prefs().set(PrefsKey::RUN_AS_PLAYER, QStringLiteral("1"));
        _tavelorium = apptest::make_app();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void cleanupTestCase() { _tavelorium.reset(); }

    void run_opens_the_mini_player() {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCOMPARE(_tavelorium->run(), 0);
        MiniPlayerWindow *window = _tavelorium->windows().mini_player();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(_tavelorium->windows().player());
        QCOMPARE(window->player.data(), _tavelorium->windows().player());
        QVERIFY(window->isAncestorOf(_tavelorium->windows().player()));
    }

    void records_reach_the_shown_player() {
        _tavelorium->on_get_audio_meta(record(QStringLiteral("First")));
        // Shown once the records queued before it have been taken.
        QTRY_COMPARE(_tavelorium->windows().player()->ui.song_name->full_text(),
                     QStringLiteral("First"));
        // An absent record resets it.
        _tavelorium->on_get_audio_meta(std::nullopt);
        QTRY_COMPARE(_tavelorium->windows().player()->ui.song_name->full_text(),
                     QStringLiteral("Unknown"));
    }

    void a_close_from_outside_keeps_the_window() {
        QPointer<MiniPlayerWindow> window = _tavelorium->windows().mini_player();
        QPointer<AudioPlayer> player = _tavelorium->windows().player();
        window->QWidget::close();
        QVERIFY(!window->isVisible());
        QCOMPARE(_tavelorium->windows().mini_player(), window.data());
        // Still the mini player's: records keep reaching it.
        _tavelorium->on_get_audio_meta(record(QStringLiteral("Hidden")));
        QTRY_COMPARE(player->ui.song_name->full_text(), QStringLiteral("Hidden"));

        _tavelorium->windows().toggle_mini_player();
        QVERIFY(window->isVisible());
        QCOMPARE(_tavelorium->windows().mini_player(), window.data());
        QCOMPARE(_tavelorium->windows().player(), player.data());
    }

    void its_own_close_releases_window_and_player() {
        // Without a player column in the main window the widget has nowhere to go.
        prefs().set(PrefsKey::SHOW_PLAYER, QStringLiteral("0"));
        QPointer<MiniPlayerWindow> window = _tavelorium->windows().mini_player();
        QPointer<AudioPlayer> player = _tavelorium->windows().player();
        window->btn_expand->click();
        QVERIFY(!_tavelorium->windows().mini_player());
        QVERIFY(!_tavelorium->windows().player());
        QTRY_VERIFY(!window);
        QTRY_VERIFY(!player);
        // With no player, records still go to the phone and nowhere else.
        _tavelorium->on_get_audio_meta(record(QStringLiteral("Nobody")));

        // The next opening builds both anew.
        _tavelorium->windows().open_mini_player();
        QVERIFY(_tavelorium->windows().mini_player());
        QVERIFY(_tavelorium->windows().mini_player()->isVisible());
        QVERIFY(_tavelorium->windows().player());
        QVERIFY(_tavelorium->windows().mini_player() != window.data());
    }

    void its_own_close_hands_the_player_to_the_main_window() {
        prefs().set(PrefsKey::SHOW_PLAYER, QStringLiteral("1"));
        QPointer<MiniPlayerWindow> window = _tavelorium->windows().mini_player();
        QPointer<AudioPlayer> player = _tavelorium->windows().player();
        QVERIFY(window && player);
        window->btn_expand->click();
        QVERIFY(!_tavelorium->windows().mini_player());
        QTRY_VERIFY(!window);
        // The same widget, now in the main window that took over the screen.
        QCOMPARE(_tavelorium->windows().player(), player.data());
        QVERIFY(player->window() != nullptr);
        QVERIFY(player->window()->isVisible());
        _tavelorium->on_get_audio_meta(record(QStringLiteral("Back home")));
        QTRY_COMPARE(player->ui.song_name->full_text(), QStringLiteral("Back home"));
    }

    // Off screen, the player is left alone: the main window minimised or
    // hidden, and no mini player.
    void records_skip_a_player_off_screen() {
        QPointer<AudioPlayer> player = _tavelorium->windows().player();
        QVERIFY(player && !_tavelorium->windows().mini_player());
        QWidget *main = player->window();
        main->showMinimized();
        QTRY_VERIFY(main->isMinimized());
        _tavelorium->on_get_audio_meta(record(QStringLiteral("Minimised")));
        QCoreApplication::processEvents();
        QCOMPARE(player->ui.song_name->full_text(), QStringLiteral("Back home"));
        main->hide();
        _tavelorium->on_get_audio_meta(record(QStringLiteral("Hidden")));
        QCoreApplication::processEvents();
        QCOMPARE(player->ui.song_name->full_text(), QStringLiteral("Back home"));
        main->showNormal();
        _tavelorium->on_get_audio_meta(record(QStringLiteral("Shown")));
        QTRY_COMPARE(player->ui.song_name->full_text(), QStringLiteral("Shown"));
    }
};

QTEST_MAIN(TestAppPlayer)
#include "tst_app_player.moc"
