// The settings, about and legal-information dialogs: written through at once,
// the tray rows without a tray, the website and help addresses, the logo per
// theme and the legal text.

#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell/theme_manager.h"
#include "shell_support.h"
#include "ui/about_dialog.h"
#include "ui/licence_dialog.h"
#include "ui/main_settings_dialog.h"
#include "widgets/qt_select_option.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// Builds the settings, about and legal-text dialogs directly, works their widgets as a user would
// and checks what comes out: stored preferences, the theme manager's signal, the autostart entry
// on disk, the opened address and the texts shown. One fixture, made in initTestCase, lasts for
// the whole run, so the preferences, the config folder and the list of opened addresses are shared
// by the tests. Qt Test runs the slots in the order they are declared, and the first one expects
// untouched defaults. A test therefore sets the values it depends on and puts back what could
// disturb a later one, such as the language, environment variables or the autostart entry.
class TestDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::WindowFixture> _fixture;

private Q_SLOTS:
    void initTestCase() {
        _fixture = std::make_unique<wintest::WindowFixture>();
        // A failure here, in initTestCase, makes Qt Test skip the test functions, so none of them
        // runs without a usable config folder.
        QVERIFY(_fixture->config_ok());
        register_resources();
    }

    void opening_settings_writes_nothing() {
        // The spy has to exist before the dialog: filling the combo boxes and setting the switches
        // happens during construction, and a write from there is what this test looks for.
        QSignalSpy stored(&prefs(), &Prefs::changed);
        MainSettingsDialog dialog(true, nullptr);
        QCOMPARE(stored.count(), 0);
        // The number of languages on offer; adding one changes it. Later tests also rely on the
        // order, with German at index 0 and English at 1.
        QCOMPARE(dialog.option_lang->combobox->count(), 8);
        QCOMPARE(dialog.option_lang->combobox->currentText(), QStringLiteral("English"));
        QCOMPARE(dialog.option_theme->combobox->currentIndex(), 0);
        QCOMPARE(dialog.minimumWidth(), 440);
    }

    // The index is the row in the theme box: 0 for system, 1 for dark, 2 for light.
    void theme_choice_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << 1 << "dark" << true;
        QTest::newRow("light") << 2 << "light" << false;
        QTest::newRow("system") << 0 << "system" << false;
    }

    void theme_choice() {
        QFETCH(int, index);
        // The starting value must differ from the one chosen, or setting the index would change
        // nothing. Row "system" picks index 0 and so starts from "light"; the other two start from
        // "x", which is none of the stored names.
        prefs().set(PrefsKey::THEME, index == 0 ? QStringLiteral("light") : QStringLiteral("x"));
        MainSettingsDialog dialog(true, nullptr);
        // Created after the starting value is set, so only the choice in the box is counted. In
        // the "system" row the theme is light before and after, yet one signal is still expected.
        QSignalSpy decided(&theme_manager(), &ThemeManager::changed);
        dialog.option_theme->combobox->setCurrentIndex(index);
        // A missing value turns into an empty string here, which fails the comparison with the
        // row's "stored" column instead of reading an empty optional.
        QTEST(prefs().get_raw(PrefsKey::THEME).value_or(QString()), "stored");
        QCOMPARE(decided.count(), 1);
        // "system" follows the offscreen platform, which is light.
        QTEST(decided.first().first().toBool(), "dark");
        // Names of the themes are never translated.
        QCOMPARE(dialog.option_theme->combobox->itemText(1), QStringLiteral("Dark"));
    }

    void switches_write_through_and_hide_on_close_needs_the_tray() {
        // The tray starts as on, so that switching it off below is a real change that has to be
        // stored.
        prefs().set(PrefsKey::SHOW_TRAY, QStringLiteral("1"));
        MainSettingsDialog dialog(true, nullptr);
        QVERIFY(dialog.option_hide_on_close->isEnabled());
        dialog.option_show_tray->switch_->setChecked(false);
        QCOMPARE(prefs().get_raw(PrefsKey::SHOW_TRAY), std::optional<QString>("0"));
        QVERIFY(!dialog.option_hide_on_close->isEnabled());
        dialog.option_run_as_player->switch_->setChecked(true);
        QCOMPARE(prefs().get_raw(PrefsKey::RUN_AS_PLAYER), std::optional<QString>("1"));
        dialog.option_show_tray->switch_->setChecked(true);
        QVERIFY(dialog.option_hide_on_close->isEnabled());
        // The store is shared with the tests that follow, so the switched-on value is taken back.
        prefs().set(PrefsKey::RUN_AS_PLAYER, QStringLiteral("0"));
    }

    // A desktop without a tray could never bring a hidden window back.
    void without_a_tray_the_rows_say_so() {
        // The preference says on, so the disabled rows below can only come from the constructor's
        // false, the missing tray.
        prefs().set(PrefsKey::SHOW_TRAY, QStringLiteral("1"));
        MainSettingsDialog dialog(false, nullptr);
        QVERIFY(!dialog.option_show_tray->isEnabled());
        QVERIFY(!dialog.option_hide_on_close->isEnabled());
        QVERIFY(dialog.option_show_tray->title->text().contains(
            QStringLiteral("This desktop shows no tray icons")));
    }

    // The autostart entry is the switch's state: on writes it, off removes it,
    // and a dialog shows what the desktop will do at the next login.
    void start_at_login_data() {
        QTest::addColumn<QString>("appimage");
        // The text after "Exec=" exactly as it stands in the file, still escaped. In the AppImage
        // row the $ first gets one backslash from the quoting, and the file's escaping doubles
        // that, so it ends up behind two; the inner quotes fare the same, and 100% becomes 100%%.
        QTest::addColumn<QString>("exec");
        // This row only puts quotes around the path, so it fits a build folder whose name has none
        // of the characters escaped in the other row.
        const QString program = QCoreApplication::applicationFilePath();
        QTest::newRow("the program") << QString() << "\"" + program + "\" --background";
        // Quoted for the Exec rules, then '\\' and '%' escaped for the file's.
        QTest::newRow("an AppImage with odd characters")
            << "/opt/My $App \"100%\".AppImage"
            << "\"/opt/My \\\\$App \\\\\"100%%\\\\\".AppImage\" --background";
    }
    void start_at_login() {
#ifdef Q_OS_WIN
        QSKIP("the XDG autostart entry; the Windows Run key is tst_start_at_login's");
#endif
        QFETCH(QString, appimage);
        QFETCH(QString, exec);
        // With APPIMAGE set, the entry must start the AppImage file and not the running program.
        // The first row leaves the variable alone.
        if (!appimage.isEmpty())
            qputenv("APPIMAGE", appimage.toUtf8());
        // A failed check returns from the function at once; the guard still clears the variable,
        // so the next test does not see this row's path.
        const auto unset = qScopeGuard([] { qunsetenv("APPIMAGE"); });
        const QString entry = QDir(_fixture->config_dir())
                                  .filePath(QStringLiteral("autostart/" TAV_DESKTOP_ID ".desktop"));
        // The switch must start as off, so no earlier row or test may leave an entry behind. Each
        // row removes its own at the end.
        QVERIFY(!QFile::exists(entry));
        QSignalSpy stored(&prefs(), &Prefs::changed);
        {
            MainSettingsDialog dialog(true, nullptr);
            QVERIFY(!dialog.option_autostart->is_checked());
            QCOMPARE(dialog.option_autostart->title->text(), QStringLiteral("Start at login"));
            dialog.option_autostart->switch_->setChecked(true);
            QFile file(entry);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
            QVERIFY(lines.contains(QStringLiteral("Type=Application")));
            QVERIFY(lines.contains(QStringLiteral("Name=Tavelorium Connect")));
            // All Exec lines are collected and compared as a list, so a second one fails the test
            // just as a wrong one does.
            const QStringList execs = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
            QCOMPARE(execs, QStringList{QStringLiteral("Exec=") + exec});
        }
        {
            // The first dialog is gone by now, so this one can show "on" only by finding the entry
            // on disk.
            MainSettingsDialog dialog(true, nullptr);
            QVERIFY(dialog.option_autostart->is_checked());
            dialog.option_autostart->switch_->setChecked(false);
            QVERIFY(!QFile::exists(entry));
        }
        // Not a preference: the file alone holds it.
        QCOMPARE(stored.count(), 0);
    }

    void start_at_login_reads_the_entry_as_the_desktop_does_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        // An entry with neither of the two keys below counts as on.
        QTest::newRow("an entry") << QByteArray("[Desktop Entry]\nType=Application\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nHidden=true\n") << false;
        QTest::newRow("turned off in GNOME")
            << QByteArray("[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n") << false;
    }
    void start_at_login_reads_the_entry_as_the_desktop_does() {
#ifdef Q_OS_WIN
        QSKIP("the XDG autostart entry; the Windows Run key is tst_start_at_login's");
#endif
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        const QDir autostart(QDir(_fixture->config_dir()).filePath(QStringLiteral("autostart")));
        // Opening a file for writing does not create its folder. mkpath also succeeds when the
        // folder is already there.
        QVERIFY(autostart.mkpath(QStringLiteral(".")));
        QFile file(autostart.filePath(QStringLiteral(TAV_DESKTOP_ID ".desktop")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk before the dialog reads it.
        file.close();
        MainSettingsDialog dialog(true, nullptr);
        QCOMPARE(dialog.option_autostart->is_checked(), on);
        // Turned on here, it is written anew; off, it is gone.
        dialog.option_autostart->switch_->setChecked(true);
        // In the two "off" rows the switch starts as off, so it has to go on first; setting it to
        // off straight away would be no change and the entry would stay. In the "an entry" row it
        // is this line that makes the change.
        dialog.option_autostart->switch_->setChecked(false);
        QVERIFY(!file.exists());
    }

    // Where the entry cannot be written the switch goes back to off.
    void start_at_login_that_cannot_be_written() {
#ifdef Q_OS_WIN
        QSKIP("the XDG autostart entry; the Windows Run key is tst_start_at_login's");
#endif
        const QString autostart =
            QDir(_fixture->config_dir()).filePath(QStringLiteral("autostart"));
        // Earlier tests leave the folder in place, and a plain file cannot be opened under the
        // name of an existing folder.
        QDir(autostart).removeRecursively();
        QFile blocker(autostart);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        // Takes the blocking file away even after a failed check, so that the path is free again
        // for a real folder.
        const auto cleanup = qScopeGuard([&] { QFile::remove(autostart); });
        MainSettingsDialog dialog(true, nullptr);
        // Announced before the switch is touched, because the messages come during that call. Qt
        // Test also fails the test if an announced message never arrives, so both warnings are
        // required, not just tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot create")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("could not be turned on")));
        dialog.option_autostart->switch_->setChecked(true);
        QVERIFY(!dialog.option_autostart->is_checked());
        // The failed attempt must leave the user's file as it was found, not replace it with a
        // folder.
        QVERIFY(QFileInfo(autostart).isFile());
    }

    void language_change_retranslates_the_open_dialog() {
        MainSettingsDialog dialog(true, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString title = dialog.windowTitle();
        dialog.option_lang->combobox->setCurrentIndex(0); // Deutsch
        QCOMPARE(prefs().get_raw(PrefsKey::LANG), std::optional<QString>("de"));
        // translate() would return the English source text if no German were loaded, and this
        // check could still pass. The literal German words below prove that the translation is
        // really in use.
        QCOMPARE(dialog.heading_system->text(),
                 QCoreApplication::translate("MainSettingsDialog", "System"));
        QCOMPARE(dialog.option_lang->title->text(), QStringLiteral("Sprache"));
        QCOMPARE(dialog.footer_close_btn->text(),
                 QCoreApplication::translate("SettingsBaseWindow", "Close"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
        QVERIFY(dialog.windowTitle() != title);
        // The entries already in the open box take their German names; the indexes keep their
        // meaning, 1 for dark and 2 for light.
        QCOMPARE(dialog.option_theme->combobox->itemText(1), QStringLiteral("Dunkel"));
        QCOMPARE(dialog.option_theme->combobox->itemText(2), QStringLiteral("Hell"));

        // About in German: its link line is German, its buttons hold their words.
        // With the application's look, whose padding and weight widen them.
        qApp->setStyleSheet(shell::app_style_sheet(true));
        // The style sheet belongs to the whole application and would change the sizes of dialogs
        // in later tests.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        AboutDialog about;
        about.setModal(false); // shown beside the open dialog, not answered
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY2(about.notice->text().startsWith(QStringLiteral("Mehr über Tavelorium")),
                 qPrintable(about.notice->text()));
        QCOMPARE(about.close_btn->text(), QStringLiteral("Schließen"));
        for (QPushButton *button : {about.close_btn, about.site_btn})
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));

        // Back to English through the same dialog, since the language is shared and later tests
        // compare English titles such as "Legal Information".
        dialog.option_lang->combobox->setCurrentIndex(1); // English
        QCOMPARE(dialog.heading_system->text(), QStringLiteral("System"));
        QCOMPARE(dialog.option_theme->combobox->itemText(1), QStringLiteral("Dark"));
    }

    // Modal: a title and a close button, nothing to minimise or maximise.
    void modal_dialogs_have_no_minimise_or_maximise_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("settings") << "settings";
        QTest::newRow("about") << "about";
        QTest::newRow("legal text") << "legal";
    }
    void modal_dialogs_have_no_minimise_or_maximise() {
        QFETCH(QString, which);
        std::unique_ptr<QDialog> dialog;
        if (which == QLatin1String("settings"))
            dialog = std::make_unique<MainSettingsDialog>(true, nullptr);
        else if (which == QLatin1String("about"))
            dialog = std::make_unique<AboutDialog>();
        else
            dialog = std::make_unique<LicenceDialog>(QStringLiteral("<p>text</p>"));
        const Qt::WindowFlags flags = dialog->windowFlags();
        // The mask strips the hints and leaves the window type, which is compared whole. Testing
        // the Dialog flag alone would not do: Dialog is 0x3 and Tool is 0xb, which contains the
        // same bits.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // What the window system is told, once it is a window.
        dialog->winId();
        // winId() creates the native window without showing it. Before that the handle is null,
        // and the two checks below go through it.
        QVERIFY(dialog->windowHandle());
        QVERIFY(!dialog->windowHandle()->flags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!dialog->windowHandle()->flags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void about_dialog_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("logo");
        QTest::newRow("dark") << "dark"
                              << "icons/logo_transparent.png";
        QTest::newRow("light") << "light"
                               << "icons/logo_440.png";
    }

    void about_dialog() {
        QFETCH(QString, theme);
        QFETCH(QString, logo);
        // Set before the dialog is built, so that the logo is chosen for this row's theme.
        prefs().set(PrefsKey::THEME, theme);
        AboutDialog dialog;
        QCOMPARE(dialog.site_url, QStringLiteral(TAV_WEBSITE "?utm_source=%1_desktop_app")
                                      .arg(QLatin1String(wintest::SITE_PLATFORM)));
        QImage expected(QDir(ASSETS_DIR()).filePath(logo));
        // A file that fails to load gives a null image, and two null images compare as equal, so a
        // missing logo could pass unnoticed.
        QVERIFY(!expected.isNull());
        // Images in different formats never compare as equal, hence the common format on both
        // sides. The sizes have to match too, so the logo must be shown unscaled.
        QCOMPARE(
            dialog.logo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(dialog.size(), QSize(650, 360));
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.text->text().contains(QStringLiteral("Version 1.0.0")));

        // The list belongs to the shared fixture and may hold addresses from the row before.
        _fixture->opened_urls.clear();
        QTest::mouseClick(dialog.site_btn, Qt::LeftButton);
        // value(0) gives an empty entry when nothing was opened, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(_fixture->opened_urls.value(0).toString(), dialog.site_url);
    }

    void legal_text() {
        const std::optional<QString> html = LicenceDialog::read_legal_text();
        // Must come before the text is read through *html below; on an empty result the test ends
        // here.
        QVERIFY(html);
        QFile file(QDir(ASSETS_DIR()).filePath(QStringLiteral("license.html")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(*html, QString::fromUtf8(file.readAll()));
        LicenceDialog dialog(*html);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Legal Information"));
        QVERIFY(!dialog.text_browser->toPlainText().isEmpty());
        QCOMPARE(dialog.minimumSize(), QSize(200, 200));
        QCOMPARE(dialog.size(), QSize(445, 521));

        QTemporaryDir empty;
        const QByteArray old_src = qgetenv("TAVELORIUM_SRC_DIR");
        // Points the lookup at an empty folder, so the legal text cannot be found and the reader
        // has to answer with an empty optional.
        qputenv("TAVELORIUM_SRC_DIR", empty.path().toUtf8());
        QVERIFY(!LicenceDialog::read_legal_text());
        qputenv("TAVELORIUM_SRC_DIR", old_src);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
