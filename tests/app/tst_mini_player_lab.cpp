// The whole application started in mini player mode under a real X server on
// the lab's app host, following a real mpv on a private bus. The test looks
// at the mini player as a user would: the track's title and cover, the hover
// toolbar, the player settings beside it, both themes; it clicks play/pause
// in the real window and asks mpv itself whether it paused, and expands back
// to the main window. Screenshots of the whole screen go to build/shots/.

#include "app/app.h"
#include "app_support.h"
#include "lab.h"
#include "player/audio_player.h"
#include "player/default_cover.h"
#include "prefs/definitions.h"
#include "shell/icon_manager.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell/theme_manager.h"
#include "shell_support.h"
#include "ui/main_window.h"
#include "ui/main_window_ui.h"
#include "ui/mini_player_window.h"
#include "ui/player_settings_dialog.h"
#include "widgets/qt_image.h"
#include "widgets/qt_label.h"

#include "mpv_tools.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace mpv_tools;

class TestMiniPlayerLab : public QObject {
    Q_OBJECT

    QTemporaryDir _config;
    QTemporaryDir _media;
    Mpv _mpv;
    // Draws the translucent window over the desktop as a user's desktop
    // does; without one the X server shows its transparent ring black.
    lab::Process _compositor;
    std::unique_ptr<TaveloriumApp> _app;
    int _shot = 0;
    const QString _title = QStringLiteral("Midnight Tram");
    const QString _artist = QStringLiteral("Lab Quartet");

    MiniPlayerWindow *mini() { return _app->windows().mini_player(); }
    AudioPlayer &player() { return *_app->windows().player(); }
    QString cover_file() const { return _media.filePath(QStringLiteral("cover.png")); }
    QScreen *screen() { return QGuiApplication::primaryScreen(); }

    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QColor on_screen(QPoint at) {
        return screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    // The whole screen as the X server shows it, once the last paint and the
    // compositor's redraw have reached it: two grabs in a row agree.
    void shot(const QString &name) {
        settle();
        QImage last = screen()->grabWindow(0).toImage();
        QDeadlineTimer deadline(5000);
        for (;;) {
            QTest::qWait(50);
            const QImage now = screen()->grabWindow(0).toImage();
            if (now == last || deadline.hasExpired())
                break;
            last = now;
        }
        QVERIFY(shell::save_shot(QPixmap::fromImage(last), QStringLiteral("mini"), ++_shot, name));
    }

    // What the screen shows in the middle of the cover.
    QColor cover_middle_on_screen() {
        settle();
        return on_screen(player().ui.cover->mapToGlobal(player().ui.cover->rect().center()));
    }

    static bool close_to(const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 10 && std::abs(a.green() - b.green()) <= 10 &&
               std::abs(a.blue() - b.blue()) <= 10;
    }

    static QColor artwork_middle() {
        return QColor(ARTWORK_MIDDLE[0], ARTWORK_MIDDLE[1], ARTWORK_MIDDLE[2]);
    }

    static QString describe(const QColor &c) {
        return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
    }

    qreal toolbar_opacity() {
        const auto *effect =
            qobject_cast<QGraphicsOpacityEffect *>(mini()->toolbar->graphicsEffect());
        return mini()->toolbar->isVisible() && effect ? effect->opacity() : 0.0;
    }

    // The real pointer over the window (the X server then sends the enter
    // event) or in the screen's corner farthest from it.
    void pointer_over_window(bool over) {
        if (over) {
            QTest::mouseMove(mini(), mini()->rect().center());
            return;
        }
        const QRect screen_area = screen()->geometry();
        const QPoint middle = mini()->frameGeometry().center();
        QCursor::setPos(middle.x() < screen_area.center().x() ? screen_area.right() - 2
                                                              : screen_area.left() + 2,
                        middle.y() < screen_area.center().y() ? screen_area.bottom() - 2
                                                              : screen_area.top() + 2);
    }

    void show_toolbar() {
        pointer_over_window(true);
        QTRY_COMPARE_WITH_TIMEOUT(toolbar_opacity(), 1.0, 5000);
    }

    void hide_toolbar() {
        pointer_over_window(false);
        QTRY_VERIFY_WITH_TIMEOUT(mini()->toolbar->isHidden(), 5000);
    }

    static PlayerSettingsDialog *shown_settings() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<PlayerSettingsDialog *>(w);
                dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    QString mpv_status() { return playerctl({QStringLiteral("-p"), _mpv.instance, "status"}); }

private Q_SLOTS:
    void initTestCase() {
        if (!lab::in_lab())
            QSKIP("needs the network lab (tests/netlab/netlab run -- ...)");
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X server (xvfb-run)");
        if (!tools_present())
            QSKIP("needs mpv, mpv-mpris, ffmpeg and playerctl");

        const QString compositor = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (!compositor.isEmpty())
            _compositor.start({}, compositor, {});

        // A user who chose the mini player mode, as the program itself starts.
        shell::use_private_config(_config);
        prefs().set(PrefsKey::RUN_AS_PLAYER, QStringLiteral("1"));
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        prefs().set(PrefsKey::THEME, QStringLiteral("dark"));
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));

        // mpv-mpris offers the cover.png beside a track as its art.
        QVERIFY(make_track(_media.filePath(QStringLiteral("tram.mp3")), _title, _artist));
        QVERIFY(make_artwork_cover(cover_file()));
        QVERIFY(_mpv.start({_media.filePath(QStringLiteral("tram.mp3"))}, _title));

        locale_manager();
        icon_manager();
        theme_manager();
        register_resources();
        _app = apptest::make_app();
        QApplication::setQuitOnLastWindowClosed(false);
        default_cover::preload();
        QFontDatabase::addApplicationFont(
            QDir(ASSETS_DIR()).filePath(QStringLiteral("fonts/Manrope-Medium.ttf")));
        locale_manager().load_lang();
        _app->open_start_windows(TaveloriumApp::Start::normal, true);

        QVERIFY(mini());
        QVERIFY(QTest::qWaitForWindowExposed(mini()));
        QVERIFY(!_app->windows().main_window() || !_app->windows().main_window()->isVisible());
        pointer_over_window(false);
        // Once the compositor draws, the window's transparent corner shows
        // the desktop behind it.
        if (_compositor.process().state() == QProcess::Running) {
            const QPoint corner = mini()->mapToGlobal(QPoint(1, 1));
            const QPoint desktop = screen()->geometry().bottomRight() - QPoint(1, 1);
            QTRY_VERIFY2_WITH_TIMEOUT(close_to(on_screen(corner), on_screen(desktop)),
                                      qPrintable(describe(on_screen(corner))), 10000);
        }
    }

    void cleanupTestCase() {
        if (_app)
            _app->on_app_exit();
        _app.reset();
    }

    void shows_the_track_and_its_cover() {
        QVERIFY(mini()->isAncestorOf(&player()));
        QVERIFY(mini()->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(mini()->size(), MiniPlayerWindow::DEFAULT_SIZE);
        QTRY_COMPARE_WITH_TIMEOUT(player().ui.song_name->full_text(), _title, 10000);
        QCOMPARE(player().ui.artist_name->full_text(), _artist);
        QTRY_VERIFY(player().is_playing);
        QTRY_COMPARE_WITH_TIMEOUT(player()._current_cover_uri, std::optional<QString>(cover_file()),
                                  10000);
        // On the screen itself, not only in the widget: the cover, not the placeholder.
        QTRY_VERIFY2_WITH_TIMEOUT(close_to(cover_middle_on_screen(), artwork_middle()),
                                  qPrintable(describe(cover_middle_on_screen())), 5000);
        QVERIFY(mini()->toolbar->isHidden());
    }

    void looks_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    // In each theme: the player alone, with its toolbar, and with the player
    // settings opened from the toolbar beside it.
    void looks() {
        QFETCH(QString, theme);
        prefs().set(PrefsKey::THEME, theme);
        theme_manager().trigger();
        QCOMPARE(theme_manager().is_dark(), theme == QLatin1String("dark"));
        QTRY_VERIFY2(close_to(cover_middle_on_screen(), artwork_middle()),
                     qPrintable(describe(cover_middle_on_screen())));
        shot(theme);

        show_toolbar();
        QVERIFY(mini()->btn_settings->isVisible());
        shot(theme + QStringLiteral("-toolbar"));

        QTest::mouseClick(mini()->btn_settings, Qt::LeftButton);
        QTRY_VERIFY(shown_settings());
        QPointer<PlayerSettingsDialog> dialog = shown_settings();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->player.data(), &player());
        // Beside the mini player, not over it.
        QTRY_COMPARE(dialog->pos(),
                     PlayerSettingsDialog::position_beside(mini()->geometry(), dialog->size(),
                                                           dialog->screen()->availableGeometry()));
        QVERIFY(!dialog->frameGeometry().intersects(mini()->frameGeometry()));
        // Its own surface follows the theme; the player stays dark in both.
        const auto dialog_lightness = [&] {
            return on_screen(dialog->mapToGlobal(QPoint(dialog->width() - 10, 10))).lightness();
        };
        QTRY_VERIFY2(theme == QLatin1String("dark") ? dialog_lightness() < 80
                                                    : dialog_lightness() > 180,
                     qPrintable(QString::number(dialog_lightness())));
        shot(theme + QStringLiteral("-settings"));

        QTest::mouseClick(dialog->footer_close_btn, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        hide_toolbar();
    }

    // The button in the real window reaches mpv: asked over its own bus
    // name, it says it paused, then plays again.
    void play_pause_reaches_mpv() {
        QCOMPARE(mpv_status(), QStringLiteral("Playing"));
        QTest::mouseClick(player().ui.btn_toggle, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(mpv_status(), QStringLiteral("Paused"), 10000);
        // The record that follows shows the play face of the button.
        QTRY_VERIFY_WITH_TIMEOUT(!player().is_playing, 10000);
        shot(QStringLiteral("paused"));

        QTest::mouseClick(player().ui.btn_toggle, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(mpv_status(), QStringLiteral("Playing"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player().is_playing, 10000);
    }

    // The toolbar's expand button: the main window comes back with the
    // player in it, and the mini player's place is kept for next time.
    void expand_returns_to_the_main_window() {
        show_toolbar();
        QPointer<MiniPlayerWindow> window = mini();
        const QRect place = window->geometry();
        QTest::mouseClick(window->btn_expand, Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QVERIFY(!mini());
        QVERIFY(_app->windows().main_window());
        QVERIFY(QTest::qWaitForWindowExposed(_app->windows().main_window()));
        QVERIFY(_app->windows().main_window()->ui->player_container->indexOf(&player()) >= 0);
        QCOMPARE(player().ui.song_name->full_text(), _title);
        QCOMPARE(player()._current_cover_uri, std::optional<QString>(cover_file()));
        QCOMPARE(prefs().get_raw(PrefsKey::MINI_PLAYER_GEOMETRY),
                 std::optional<QString>(QStringLiteral("%1,%2,%3,%4")
                                            .arg(place.x())
                                            .arg(place.y())
                                            .arg(place.width())
                                            .arg(place.height())));
        shot(QStringLiteral("expanded"));
    }
};

QTEST_MAIN(TestMiniPlayerLab)
#include "tst_mini_player_lab.moc"
