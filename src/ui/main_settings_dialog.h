#pragma once

#include "shell/autostart.h"
#include "ui/settings_base_window.h"

#include <memory>

class QLabel;
class QtSelectOption;
class QtSwitchOption;

// General settings: language, theme, tray, start at login, automatic search
// for the phone and the player's place. Every change is stored the moment it
// is made; start at login is the autostart entry itself, not a preference.
class MainSettingsDialog : public SettingsBaseWindow {
    Q_OBJECT
public:
    // `tray_available` says whether the desktop shows tray icons at all; when
    // it does not, the tray rows say so and stay off.
    explicit MainSettingsDialog(QWidget *parent = nullptr);
    MainSettingsDialog(bool tray_available, QWidget *parent);

    QtSelectOption *add_lang_option();
    QtSelectOption *add_theme_option();
    void on_lang_index_change(int index);
    void on_theme_index_change(int index);
    QtSwitchOption *add_autostart_option();
    void on_autostart_changed(bool on);

public Q_SLOTS:
    void retranslateUi() override;

public:
    QLabel *heading_system = nullptr;
    QtSelectOption *option_lang = nullptr;
    QtSelectOption *option_theme = nullptr;
    QtSwitchOption *option_show_tray = nullptr;
    QtSwitchOption *option_hide_on_close = nullptr;
    QtSwitchOption *option_autostart = nullptr;
    QtSwitchOption *option_socket_auto_connect = nullptr;
    QLabel *heading_audio_player = nullptr;
    QtSwitchOption *option_show_player = nullptr;
    QtSwitchOption *option_run_as_player = nullptr;

protected:
    void refresh_gui() override;

private:
    bool _tray_available;
    std::unique_ptr<Autostart> _autostart = system_autostart();
    bool _reverting_autostart = false;
};
