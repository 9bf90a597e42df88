/*
 * Builds the settings rows one by one, then fills in their texts and greys out those the desktop
 * cannot honour. The rows must all exist before retranslateUi and refresh_gui run, since both go
 * through the option pointers unchecked. A language or theme choice is written to the preferences
 * and then applied by its manager. Start at login goes to the Autostart object instead, which is
 * asked again when a change fails.
 */
#include "ui/main_settings_dialog.h"

#include "prefs/prefs.h"
#include "shell/locale_manager.h"
#include "shell/theme_manager.h"
#include "ui/window_log.h"
#include "widgets/qt_divider.h"
#include "widgets/qt_select_option.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

// Asks the desktop once, when the dialog is made; a tray that appears later is not noticed until
// the next dialog.
MainSettingsDialog::MainSettingsDialog(QWidget *parent)
    : MainSettingsDialog(QSystemTrayIcon::isSystemTrayAvailable(), parent) {}

MainSettingsDialog::MainSettingsDialog(bool tray_available, QWidget *parent)
    : SettingsBaseWindow(parent), _tray_available(tray_available) {
    setMinimumWidth(440);

    heading_system = add_heading();
    option_lang = add_lang_option();
    option_theme = add_theme_option();
    option_show_tray = add_bool_option(PrefsKey::SHOW_TRAY);
    option_hide_on_close = add_bool_option(PrefsKey::HIDE_ON_CLOSE);
    option_autostart = add_autostart_option();
    option_socket_auto_connect = add_bool_option(PrefsKey::AUTO_SOCKET_CONNECT);
    heading_audio_player = add_heading();
    option_show_player = add_bool_option(PrefsKey::SHOW_PLAYER);
    option_run_as_player = add_bool_option(PrefsKey::RUN_AS_PLAYER);
    add_footer();

    retranslateUi();
    refresh_gui();
}

QtSelectOption *MainSettingsDialog::add_lang_option() {
    auto *option = new QtSelectOption;
    LocaleManager &locales = locale_manager();
    option->combobox->addItems(locales.locale_names);
    // A locale missing from the list gives -1, which leaves the box with nothing selected. The
    // index is set before the connection, so opening the dialog neither stores a language nor
    // reloads one.
    option->combobox->setCurrentIndex(
        int(locales.locale_codes.indexOf(locales.get_current_locale())));
    connect(option->combobox, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_lang_index_change(index); });
    layout->addWidget(option);
    layout->addWidget(new QtDivider);
    return option;
}

void MainSettingsDialog::on_lang_index_change(int index) {
    // The names in the box and these codes are parallel lists, so a row's index is also the index
    // of its code. The check drops -1, which the box reports when nothing is selected.
    const QStringList &codes = locale_manager().locale_codes;
    if (index < 0 || index >= codes.size())
        return;
    // Stored first, because load_lang is not told which language was picked.
    prefs().set(PrefsKey::LANG, codes.at(index));
    locale_manager().load_lang();
}

QtSelectOption *MainSettingsDialog::add_theme_option() {
    auto *option = new QtSelectOption;
    // Named in retranslateUi.
    option->combobox->addItems({QString(), QString(), QString()});
    const QString stored = prefs().get_raw(PrefsKey::THEME).value_or(QString());
    // Row 0 takes whatever is neither dark nor light: "system", an unknown value or nothing
    // stored. The order 0, 1, 2 must match on_theme_index_change and the names in retranslateUi.
    option->combobox->setCurrentIndex(stored == QStringLiteral("dark")    ? 1
                                      : stored == QStringLiteral("light") ? 2
                                                                          : 0);
    connect(option->combobox, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_theme_index_change(index); });
    layout->addWidget(option);
    layout->addWidget(new QtDivider);
    return option;
}

void MainSettingsDialog::on_theme_index_change(int index) {
    prefs().set(PrefsKey::THEME, index == 1   ? QStringLiteral("dark")
                                 : index == 2 ? QStringLiteral("light")
                                              : QStringLiteral("system"));
    theme_manager().trigger();
}

QtSwitchOption *MainSettingsDialog::add_autostart_option() {
    // The state goes in through the constructor, before the connection, so building the row does
    // not write the autostart entry.
    auto *option = new QtSwitchOption(QString(), _autostart->is_enabled());
    connect(option->switch_, &QAbstractButton::toggled, this,
            [this](bool on) { on_autostart_changed(on); });
    layout->addWidget(option);
    layout->addWidget(new QtDivider);
    return option;
}

void MainSettingsDialog::on_autostart_changed(bool on) {
    // The setChecked call below emits toggled and comes back here. If turning on fails and
    // is_enabled gives false, this runs again with on false, and the flag ends it there instead of
    // taking the revert for a new request.
    if (_reverting_autostart || _autostart->set_enabled(on))
        return;
    // The switch shows what the desktop will do at the next login (its knob
    // moves back too, so its signals stay on).
    qCWarning(lcUi) << "start at login could not be" << (on ? "turned on" : "turned off");
    _reverting_autostart = true;
    option_autostart->switch_->setChecked(_autostart->is_enabled());
    _reverting_autostart = false;
}

void MainSettingsDialog::retranslateUi() {
    setWindowTitle(tr("Settings"));
    heading_system->setText(tr("System"));
    option_lang->title->setText(tr("Language"));
    option_theme->title->setText(tr("Theme"));
    const QStringList themes{tr("System"), tr("Dark"), tr("Light")};
    // Replacing the texts in place keeps the selected row and reports no index change, so a new
    // language does not store the theme again.
    for (int i = 0; i < themes.size(); ++i)
        option_theme->combobox->setItemText(i, themes.at(i));
    const QString tray = tr("Show icon in system tray");
    if (_tray_available)
        option_show_tray->title->setText(tray);
    else
        option_show_tray->set_title(tray + QStringLiteral("<br><i>") +
                                    tr("This desktop shows no tray icons") +
                                    QStringLiteral("</i>"));
    option_hide_on_close->title->setText(tr("Minimize window to tray when clicking \"Close\""));
    option_autostart->title->setText(tr("Start at login"));
    option_socket_auto_connect->title->setText(tr("Automatically search for Android device"));
    heading_audio_player->setText(tr("Audio Player"));
    option_show_player->title->setText(tr("Show player in main window"));
    option_run_as_player->title->setText(tr("Run app in mini player mode by default"));
    SettingsBaseWindow::retranslateUi();
}

void MainSettingsDialog::refresh_gui() {
    // Without a tray a hidden window could not be brought back: both rows
    // stay as stored but cannot be changed.
    option_show_tray->setEnabled(_tray_available);
    // Hiding to the tray needs the icon as well as the tray, so this row is also greyed while the
    // switch above is off.
    option_hide_on_close->setEnabled(_tray_available && option_show_tray->is_checked());
}
