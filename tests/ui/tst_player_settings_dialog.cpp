// The player settings: rows, their enabling rules, write-through applied to
// the player at once, placement beside the mini player, and a language
// switch while open.

#include "player_fixture.h"

#include "player/audio_player.h"
#include "prefs/prefs.h"
#include "shell/locale_manager.h"
#include "ui/player_settings_dialog.h"
#include "widgets/qt_overlay.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The tests share one fixture and one player, and write to the settings behind prefs(), so what
// one test changes is still there for the next. That is why the switches are turned back on and
// the language is put back to English. Each test builds its own dialog on the stack around the
// shared player.
class TestPlayerSettingsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::PlayerFixture> _fixture;
    // Declared after _fixture, so even without cleanupTestCase() it would be destroyed first.
    std::unique_ptr<AudioPlayer> _player;

private Q_SLOTS:
    // Runs once before the tests. The player is really shown, because isVisible() on its cover
    // overlay can only be true while its window is visible too.
    void initTestCase() {
        _fixture = std::make_unique<wintest::PlayerFixture>();
        QVERIFY(_fixture->config_ok());
        _player.reset(_fixture->make_player());
        QVERIFY(wintest::WindowFixture::show_and_wait(_player.get()));
        _player->apply_settings();
    }

    void cleanupTestCase() { _player.reset(); }

    // This dialog is never shown. The checks follow each setChecked() directly, with no event loop
    // between, so storing the value, enabling the rows and updating the player must all happen
    // inside the toggled signal.
    void rows_enable_and_apply_at_once() {
        PlayerSettingsDialog dialog(_player.get());
        // A window of its own (a popup is none to a screen reader).
        QCOMPARE(dialog.windowType(), Qt::Dialog);
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(dialog.width(), 440);
        QVERIFY(dialog.fill_cover_control->isEnabled());
        QVERIFY(dialog.move_meta_to_cover_control->isEnabled());

        dialog.show_meta_control->switch_->setChecked(false);
        QCOMPARE(prefs().get_raw(PrefsKey::SHOW_META), QStringLiteral("0"));
        // Moving the meta onto the cover needs both the meta and the cover, while filling the
        // cover depends on the cover alone.
        QVERIFY(!dialog.move_meta_to_cover_control->isEnabled());
        QVERIFY(dialog.fill_cover_control->isEnabled());
        QVERIFY(_player->ui.meta_group->isHidden());
        // Back on before the cover is switched off, so that the move_meta_to_cover row found
        // disabled below can only be due to the cover.
        dialog.show_meta_control->switch_->setChecked(true);

        dialog.show_cover_control->switch_->setChecked(false);
        QCOMPARE(prefs().get_raw(PrefsKey::SHOW_COVER), QStringLiteral("0"));
        for (QtSwitchOption *row : {dialog.fill_cover_control, dialog.toggle_cover_control,
                                    dialog.switch_cover_control, dialog.move_meta_to_cover_control})
            QVERIFY(!row->isEnabled());
        QVERIFY(dialog.show_toggle_control->isEnabled());
        QVERIFY(dialog.show_prev_next_control->isEnabled());
        QVERIFY(!_player->ui.cover_overlay->isVisible());
        // Disabled rows keep showing what is stored.
        QVERIFY(dialog.fill_cover_control->is_checked());
        // Nothing was ever stored for this key, so the checked state above is the default, and
        // disabling the row wrote no value.
        QCOMPARE(prefs().get_raw(PrefsKey::FILL_COVER), std::nullopt);

        dialog.show_cover_control->switch_->setChecked(true);
        QVERIFY(_player->ui.cover_overlay->isVisible());
        dialog.show_toggle_control->switch_->setChecked(false);
        QVERIFY(_player->ui.btn_toggle->isHidden());
        // Leaves the shared player with its toggle button enabled for the tests that follow.
        dialog.show_toggle_control->switch_->setChecked(true);
    }

    // For the 440 by 600 dialog, the left side is taken only if the window starts more than 440 px
    // from the screen's left edge: 600 gives 600 - 440 = 160, while 440 goes right to 440 + 400 =
    // 840. On the right, x is capped at the screen's right edge less 440, and y at its bottom less
    // 600.
    void placement_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1280, 800);
        QTest::newRow("room on the left") << QRect(600, 50, 400, 540) << screen << QPoint(160, 50);
        QTest::newRow("exactly the width: right")
            << QRect(440, 50, 400, 540) << screen << QPoint(840, 50);
        QTest::newRow("one more: left") << QRect(441, 50, 400, 540) << screen << QPoint(1, 50);
        QTest::newRow("would pass the bottom")
            << QRect(600, 300, 400, 540) << screen << QPoint(160, 200);
        // A window starting above the screen puts the dialog 10 px below the screen's top, so -40
        // becomes 10, and 10 on a screen starting at 30 becomes 40. A top exactly on the edge
        // stays there, as in the 1366x768 rows.
        QTest::newRow("above the top") << QRect(600, -40, 400, 540) << screen << QPoint(160, 10);
        QTest::newRow("screen with an offset")
            << QRect(1800, 10, 400, 540) << QRect(1280, 30, 1920, 1050) << QPoint(1360, 40);
        // Room on neither side: over the window, wholly on the screen.
        QTest::newRow("wider than the screen")
            << QRect(100, 50, 1400, 540) << screen << QPoint(840, 50);
        QTest::newRow("1280x800: main window in the middle")
            << QRect(180, 60, 920, 680) << screen << QPoint(840, 60);
        QTest::newRow("1366x768: main window at the left")
            << QRect(0, 0, 920, 680) << QRect(0, 0, 1366, 768) << QPoint(920, 0);
        QTest::newRow("1366x768: main window a little right")
            << QRect(100, 0, 920, 680) << QRect(0, 0, 1366, 768) << QPoint(926, 0);
    }

    void placement() {
        QFETCH(QRect, window);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        // The function is static and works on plain rectangles, so these cases need neither a
        // dialog nor a real screen of that size.
        QCOMPARE(PlayerSettingsDialog::position_beside(window, QSize(440, 600), screen), expected);
    }

    void language_switch_retranslates_the_open_dialog() {
        PlayerSettingsDialog dialog(_player.get());
        QVERIFY(wintest::WindowFixture::show_and_wait(&dialog));
        QCOMPARE(dialog.heading_cover->text(), QStringLiteral("Cover Art"));
        // Named apart from the main window's settings.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Player settings"));
        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        // The texts are compared as soon as this returns, so the open dialog must have been
        // retranslated by then.
        locale_manager().load_lang();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Player-Einstellungen"));
        QVERIFY(dialog.heading_cover->text() != QStringLiteral("Cover Art"));
        QVERIFY(dialog.footer_close_btn->text() != QStringLiteral("Close"));
        QVERIFY(!dialog.show_cover_control->title->text().contains(QStringLiteral("Show cover")));
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));
        locale_manager().load_lang();
        QCOMPARE(dialog.heading_cover->text(), QStringLiteral("Cover Art"));
    }
};

QTEST_MAIN(TestPlayerSettingsDialog)
#include "tst_player_settings_dialog.moc"
