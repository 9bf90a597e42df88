// The whole application under a real X server on the lab's app host: a real
// mpv and a second MPRIS player on a private bus, PulseAudio playing a tone into a null sink,
// the real cava, and phone-sim as the phone on the phone host. The test works
// the main window as a user would (clicks, the settings dialog) and leaves a
// screenshot of every step in build/shots/ for a person to look at.

#include "app/app.h"
#include "lab.h"
#include "player/audio_player.h"
#include "prefs/definitions.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell/theme_manager.h"
#include "shell_support.h"
#include "ui/audio_source_item.h"
#include "ui/main_settings_dialog.h"
#include "ui/main_window.h"
#include "widgets/qt_group.h"
#include "widgets/qt_label.h"
#include "widgets/qt_select_option.h"

#include "mpv_tools.h"
#include "pulse_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace mpv_tools;

namespace {

// Runs `work` on the first visible top-level widget of type T once it shows
// up (modal dialogs block the caller in their own event loop).
template <typename T> void when_shown(std::function<void(T *)> work) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, work] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                poll->stop();
                poll->deleteLater();
                work(t);
                return;
            }
        }
    });
    poll->start(20);
}

// The longest gap between two ticks of a 5 ms timer on the GUI thread while
// it runs: how long the window could not react.
class StallMeter : public QObject {
public:
    StallMeter() {
        _clock.start();
        _timer.setTimerType(Qt::PreciseTimer);
        connect(&_timer, &QTimer::timeout, this, [this] {
            const qint64 now = _clock.elapsed();
            longest = std::max(longest, now - _last);
            _last = now;
        });
        _timer.start(5);
    }
    qint64 longest = 0;

private:
    QElapsedTimer _clock;
    QTimer _timer;
    qint64 _last = 0;
};

// A cover of about 1 MB: a pattern with noise that PNG cannot squeeze.
bool make_large_cover(const QString &path, int wave) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            QStringLiteral("color=c=black:s=640x640,format=rgb24,"
                                                           "geq=r='150+80*sin(X/%1)+25*random(1)':"
                                                           "g='60+30*sin(Y/23)+25*random(2)':"
                                                           "b='200+50*cos((X+Y)/45)+25*random(3)'")
                                                .arg(wave),
                                            "-frames:v", "1", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0 &&
           QFileInfo(path).size() > 500 * 1000;
}

} // namespace

class TestAppLab : public QObject {
    Q_OBJECT

    QTemporaryDir _config;
    QTemporaryDir _media;
    QTemporaryDir _covers;
    PulseFixture _pulse;
    Mpv _alpha;
    // Two mpv instances would share one identifier and one row.
    lab::Process _beta;
    const QString _alpha_name = QStringLiteral("mpv");
    const QString _beta_name = QStringLiteral("tavdemo");
    lab::Process _phone;
    std::unique_ptr<TaveloriumApp> _app;
    int _shot = 0;

    MainWindow &window() { return *_app->windows().main_window(); }
    MainWindowUi &ui() { return *window().ui; }
    QString media(const QString &relative) const { return _media.filePath(relative); }

    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The window as the X server shows it.
    void shot(const QString &name, QWidget *what = nullptr) {
        settle();
        QWidget *widget = what ? what : &window();
        const QPixmap pixmap = widget->screen()->grabWindow(widget->winId());
        QVERIFY(shell::save_shot(pixmap, QStringLiteral("lab"), ++_shot, name));
    }

    AudioSourceItem *row_of(const QString &name) { return ui().find_source_item(name); }

    // The rows' names, for failure messages.
    QString rows() {
        QStringList names;
        for (auto *row : ui().sources_frame->findChildren<AudioSourceItem *>())
            names << row->objectName();
        return names.join(u' ') + QStringLiteral(" | playerctl: ") +
               playerctl({QStringLiteral("-l")}).replace(u'\n', u' ');
    }

    void click_connect_button() { QTest::mouseClick(ui().connect_device_btn, Qt::LeftButton); }

    void wait_connected() {
        QTRY_COMPARE_WITH_TIMEOUT(ui().socket_status_value->text(), QStringLiteral("Connected"),
                                  15000);
        QCOMPARE(ui().socket_device_value->text(), lab::host_ip("PHONE"));
    }

private Q_SLOTS:
    void initTestCase() {
        if (!lab::in_lab())
            QSKIP("needs the network lab (tests/netlab/netlab run -- ...)");
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X server (xvfb-run)");
        if (!tools_present() || QStandardPaths::findExecutable(QStringLiteral("cava")).isEmpty())
            QSKIP("needs mpv, mpv-mpris, ffmpeg, playerctl and cava");
        const QString pulse = _pulse.start();
        if (!pulse.isEmpty())
            QSKIP(qPrintable(pulse));
        QVERIFY(_pulse.play_tone());

        shell::use_private_config(_config);
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        prefs().set(PrefsKey::THEME, QStringLiteral("dark"));
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));

        for (const char *d : {"a", "b"})
            QVERIFY(QDir().mkpath(media(QString::fromLatin1(d))));
        QVERIFY(make_track(media("a/alpha.mp3"), "Alpha", "Artist A"));
        // Large covers (about 1 MB of noisy PNG), so one takes seconds to go
        // out and the connect button can be clicked while it does.
        QVERIFY(make_large_cover(media("a/cover.png"), 37));
        QVERIFY(make_large_cover(media("b/cover.png"), 71));
        QVERIFY(_alpha.start({media("a/alpha.mp3")}, "Alpha"));
        _beta.start(
            {}, lab::binary(QStringLiteral("tav-test-mpris-player")),
            {_beta_name, QStringLiteral("Beta"), QStringLiteral("Artist B"), media("b/cover.png")});
        QVERIFY(!_beta.wait_for(QStringLiteral("^READY")).isEmpty());

        _phone.process().setProcessChannelMode(QProcess::SeparateChannels);
        _phone.start(lab::host_ns("PHONE"), lab::binary(QStringLiteral("phone-sim")),
                     {QStringLiteral("--covers"), _covers.path()});
        QVERIFY(!_phone.wait_for(QStringLiteral("^LISTENING")).isEmpty());

        register_resources();
        static int argc = 1;
        static char name[] = "tst_app_lab";
        static char *argv[] = {name, nullptr};
        _app = std::make_unique<TaveloriumApp>(argc, argv);
        QFontDatabase::addApplicationFont(
            QDir(ASSETS_DIR()).filePath(QStringLiteral("fonts/Manrope-Medium.ttf")));
        locale_manager().load_lang();
        _app->windows().show_main_window();
        QVERIFY(_app->windows().main_window());
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    void cleanupTestCase() {
        if (_app)
            _app->on_app_exit();
        _app.reset();
    }

    void connect_and_pair() {
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Connect device"));
        shot(QStringLiteral("start"));
        click_connect_button();
        QVERIFY(!_phone.wait_for(QStringLiteral("^PAIRED"), 1, 10000).isEmpty());
        wait_connected();
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Disconnect device"));
        QVERIFY(!ui().input_port->isEnabled());
        // The real cava hears the tone; its frames reach the phone.
        QTRY_COMPARE_WITH_TIMEOUT(ui().audio_capture_status->text(), QStringLiteral("Enabled"),
                                  15000);
        QVERIFY(_phone.wait_for(QStringLiteral("VISUALIZER len=130"), 10, 10000).size() >= 10);
        shot(QStringLiteral("connected"));
    }

    void both_players_listed() {
        QTRY_VERIFY2_WITH_TIMEOUT(ui().get_sources_count() == 2, qPrintable(rows()), 10000);
        QVERIFY2(row_of(_alpha_name) && row_of(_beta_name),
                 qPrintable(_alpha_name + u' ' + _beta_name));
        const MediaPlayerPtr active = _app->controller().active_player();
        QVERIFY(active);
        QTRY_VERIFY(row_of(active->name())->radio->isChecked());
        const QString title =
            active->name() == _alpha_name ? QStringLiteral("Alpha") : QStringLiteral("Beta");
        QVERIFY(!_phone.wait_for(QStringLiteral("\"tr\": \"%1\"").arg(title), 1, 10000).isEmpty());
        // The active player's title in the main window's player too.
        AudioPlayer *player = _app->windows().player();
        QVERIFY(player);
        QVERIFY(ui().player_container->indexOf(player) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(player->ui.song_name->full_text(), title, 10000);
        shot(QStringLiteral("players"));
    }

    // Blocking the active player from its row: the other one takes over, in
    // the list and at the phone.
    void block_the_active_player() {
        const MediaPlayerPtr active = _app->controller().active_player();
        QVERIFY(active);
        const bool alpha_active = active->name() == _alpha_name;
        const QString blocked = active->name();
        const QString other = alpha_active ? _beta_name : _alpha_name;
        const QString other_title = alpha_active ? QStringLiteral("Beta") : QStringLiteral("Alpha");
        QVERIFY2(row_of(blocked) && row_of(other), qPrintable(rows()));
        const qsizetype metas_before =
            _phone.matching(QStringLiteral("\"tr\": \"%1\"").arg(other_title)).size();

        QTest::mouseClick(row_of(blocked)->btn_disallow, Qt::LeftButton);
        QTRY_COMPARE(row_of(blocked)->btn_disallow->text(), QStringLiteral("Allow"));
        QVERIFY(!row_of(blocked)->radio->isEnabled());
        QVERIFY(!row_of(blocked)->radio->isChecked());
        // No player is active now; the user picks the other one.
        QVERIFY(!_app->controller().active_player());
        row_of(other)->radio->click();
        QTRY_VERIFY_WITH_TIMEOUT(row_of(other)->radio->isChecked(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(_app->windows().player()->ui.song_name->full_text(), other_title,
                                  10000);
        QVERIFY(_phone
                    .wait_for(QStringLiteral("\"tr\": \"%1\"").arg(other_title),
                              int(metas_before) + 1, 10000)
                    .size() > metas_before);
        shot(QStringLiteral("blocked"));

        QTest::mouseClick(row_of(blocked)->btn_disallow, Qt::LeftButton);
        QTRY_COMPARE(row_of(blocked)->btn_disallow->text(), QStringLiteral("Disallow"));
        QVERIFY(row_of(blocked)->radio->isEnabled());
    }

private:
    // What the settings dialog changes shows at once; run from inside the
    // dialog's own event loop.
    void change_theme_and_language(MainSettingsDialog *dialog) {
        shot(QStringLiteral("settings-dark"), dialog);
        dialog->option_theme->combobox->setCurrentIndex(2); // Light
        QCOMPARE(prefs().get_raw(PrefsKey::THEME), std::optional<QString>("light"));
        shot(QStringLiteral("light"));
        shot(QStringLiteral("settings-light"), dialog);

        dialog->option_lang->combobox->setCurrentIndex(0); // Deutsch
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Gerät trennen"));
        QCOMPARE(ui().socket_status_value->text(), QStringLiteral("Verbunden"));
        QCOMPARE(ui().socket_device_value->text(), lab::host_ip("PHONE"));
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Aktiviert"));
        QCOMPARE(dialog->option_theme->title->text(), QStringLiteral("Design"));
        shot(QStringLiteral("german"));
        shot(QStringLiteral("settings-german"), dialog);

        dialog->option_lang->combobox->setCurrentIndex(1);  // English
        dialog->option_theme->combobox->setCurrentIndex(1); // Dark
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Disconnect device"));
    }

private Q_SLOTS:
    // Theme and language from the settings dialog: the window follows at once.
    void theme_and_language() {
        bool closed = false;
        when_shown<MainSettingsDialog>([&](MainSettingsDialog *dialog) {
            change_theme_and_language(dialog);
            // Closed whatever happened, or the dialog would hold the test.
            QTest::mouseClick(dialog->footer_close_btn, Qt::LeftButton);
            closed = true;
        });
        ui().menu_btn_settings->trigger();
        QVERIFY(closed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(prefs().get_raw(PrefsKey::THEME), std::optional<QString>("dark"));
        shot(QStringLiteral("dark-again"));
    }

    // The connect button stops and restarts the link while a cover is going
    // out and the phone keeps asking for the record again: the window keeps
    // answering and every round ends paired again.
    void connect_button_while_covers_go_out() {
        constexpr int ROUNDS = 3;
        const QString app_ip = lab::host_ip("APP");
        qint64 longest_click = 0;
        qint64 longest_stall = 0;
        const QRegularExpression cover_id(QStringLiteral("COVER len=\\d+ id=(\\d+)"));
        const auto last_cover_id = [&] {
            const QStringList seen = _phone.matching(cover_id.pattern());
            return seen.isEmpty() ? QString() : cover_id.match(seen.last()).captured(1);
        };
        QString before_pairing;
        qsizetype pairing_line = 0;
        for (int round = 0; round < ROUNDS; ++round) {
            // A cover on its way: the first round asks for the last one again,
            // later rounds catch the one every new pairing sends: the chunks
            // since the pairing request with a new number (they may well have
            // arrived before this round began).
            if (round == 0) {
                const QString id = last_cover_id();
                QVERIFY(!id.isEmpty());
                const qsizetype chunks = _phone.matching(QStringLiteral("COVER len=")).size();
                QStringList lost;
                for (int i = 0; i < 400; ++i)
                    lost << QString::number(i);
                _phone.write_line(QStringLiteral("cover_lose ") + id + u' ' + lost.join(u' '));
                QVERIFY(
                    _phone.wait_for(QStringLiteral("COVER len="), int(chunks) + 20, 10000).size() >=
                    chunks + 20);
            } else {
                const QString newer =
                    QStringLiteral("COVER len=\\d+ id=(?!%1\\b)\\d+").arg(before_pairing);
                QVERIFY2(
                    _phone.wait_for(newer, 20, 10000, pairing_line).size() >= 20,
                    qPrintable(QStringLiteral("no new cover after cover %1").arg(before_pairing)));
            }
            _phone.write_line(QStringLiteral("ping COMMAND_HI"));

            StallMeter meter;
            QElapsedTimer click;
            click.start();
            click_connect_button();
            longest_click = std::max(longest_click, click.elapsed());
            QTRY_COMPARE_WITH_TIMEOUT(ui().socket_status_value->text(),
                                      QStringLiteral("Disconnected"), 5000);
            QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Connect device"));
            if (round == 0)
                shot(QStringLiteral("disconnected"));

            click.restart();
            click_connect_button();
            longest_click = std::max(longest_click, click.elapsed());
            QTRY_COMPARE_WITH_TIMEOUT(ui().connect_device_btn->text(),
                                      QStringLiteral("Cancel connecting"), 5000);
            // phone-sim pairs once by itself; later rounds ask it to again.
            before_pairing = last_cover_id();
            pairing_line = _phone.lines().size();
            _phone.write_line(QStringLiteral("pair ") + app_ip);
            wait_connected();
            longest_stall = std::max(longest_stall, meter.longest);
        }
        qInfo("connect button under load: longest click %lld ms, longest GUI stall %lld ms",
              longest_click, longest_stall);
        shot(QStringLiteral("reconnected"));
    }

    // The window paired, in both looks, as the README shows it.
    void both_looks() {
        // The capture comes back with the new pairing.
        QTRY_COMPARE_WITH_TIMEOUT(ui().audio_capture_status->text(), QStringLiteral("Enabled"),
                                  15000);
        for (const char *theme : {"light", "dark"}) {
            prefs().set(PrefsKey::THEME, QString::fromLatin1(theme));
            theme_manager().trigger();
            QCOMPARE(ui().socket_status_value->text(), QStringLiteral("Connected"));
            shot(QStringLiteral("main-window-") + QLatin1String(theme));
        }
    }
};

QTEST_MAIN(TestAppLab)
#include "tst_app_lab.moc"
