// The settings frame: switch rows bound to preference keys, written through
// at once, and the footer.

#include "window_fixture.h"

#include "prefs/prefs.h"
#include "ui/settings_base_window.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the calls to refresh_gui(), the hook through which a subclass learns that one of its
// switches was stored.
class CountingSettings : public SettingsBaseWindow {
public:
    int refreshes = 0;

protected:
    void refresh_gui() override { ++refreshes; }
};

} // namespace

// The tests build small dialogs directly from the base class, add rows bound to keys, and compare
// the stored text after flipping them. The store is shared between tests, so each one sets the
// keys whose starting value matters to it.
class TestSettingsBaseWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::WindowFixture> _fixture;

private Q_SLOTS:
    void initTestCase() {
        _fixture = std::make_unique<wintest::WindowFixture>();
        QVERIFY(_fixture->config_ok());
    }

    void switch_rows_start_from_the_store_and_write_through() {
        // Both keys are set to opposite values before the spy is attached. The spy therefore
        // counts only what the dialog does, and a row that ignored the store would show up.
        QVERIFY(prefs().set(PrefsKey::SHOW_COVER, QStringLiteral("0")));
        prefs().set(PrefsKey::FILL_COVER, QStringLiteral("1"));
        QSignalSpy changes(&prefs(), &Prefs::changed);

        CountingSettings dialog;
        QtSwitchOption *cover = dialog.add_bool_option(PrefsKey::SHOW_COVER, QStringLiteral("a"));
        QtSwitchOption *fill = dialog.add_bool_option(PrefsKey::FILL_COVER, QStringLiteral("b"));
        // A key never stored reads its default (on).
        QtSwitchOption *meta = dialog.add_bool_option(PrefsKey::SHOW_META, {}, false);
        QVERIFY(!cover->is_checked());
        QVERIFY(fill->is_checked());
        QVERIFY(meta->is_checked());
        // Setting a row's first state must not look like a change by the user, or merely opening
        // the dialog would store defaults.
        QCOMPARE(changes.count(), 0); // building writes nothing
        QCOMPARE(dialog.refreshes, 0);

        cover->switch_->setChecked(true);
        QCOMPARE(prefs().get_raw(PrefsKey::SHOW_COVER), QStringLiteral("1"));
        meta->switch_->setChecked(false);
        QCOMPARE(prefs().get_raw(PrefsKey::SHOW_META), QStringLiteral("0"));
        // One change signal and one refresh for each flip: two switches, two of each.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(dialog.refreshes, 2);

        // The row, its divider, the row, its divider, the last row.
        QCOMPARE(dialog.layout->count(), 5);
    }

    void a_click_on_the_row_flips_and_stores() {
        prefs().set(PrefsKey::SHOW_TOGGLE, QStringLiteral("1"));
        SettingsBaseWindow dialog;
        QtSwitchOption *row = dialog.add_bool_option(PrefsKey::SHOW_TOGGLE, QStringLiteral("t"));
        QVERIFY(wintest::WindowFixture::show_and_wait(&dialog));
        // The point is 5 pixels from the row's left end and halfway down, so this tests a click on
        // the row and not on a chosen child such as the switch.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, row->height() / 2));
        QCOMPARE(prefs().get_raw(PrefsKey::SHOW_TOGGLE), QStringLiteral("0"));
    }

    void footer_is_translated_and_closes() {
        SettingsBaseWindow dialog;
        // Retranslating has to cope with the footer widgets not existing yet, since a dialog may
        // be translated before it is complete.
        dialog.retranslateUi(); // no footer yet: nothing to do
        QVERIFY(dialog.add_heading(QStringLiteral("Cover Art")));
        dialog.add_footer();
        // add_footer() only creates the widgets. Their texts come from retranslateUi(), so that
        // must be called after it.
        QVERIFY(dialog.footer_close_btn->text().isEmpty());
        dialog.retranslateUi();
        QCOMPARE(dialog.footer_close_btn->text(), QStringLiteral("Close"));
        QCOMPARE(dialog.footer_info_label->text(),
                 QStringLiteral("All changes are saved automatically"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));

        QVERIFY(wintest::WindowFixture::show_and_wait(&dialog));
        dialog.footer_close_btn->click();
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestSettingsBaseWindow)
#include "tst_settings_base_window.moc"
