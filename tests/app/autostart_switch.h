#pragma once

// Start at login switched as a user switches it: a click on the settings'
// switch, in a dialog opened for that.

#include "ui/main_settings_dialog.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"

#include <QTest>

// False when the switch already showed `on`, or did not follow the click.
inline bool click_autostart_switch(bool on) {
    MainSettingsDialog dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog) || dialog.option_autostart->is_checked() == on)
        return false;
    QTest::mouseClick(dialog.option_autostart->switch_, Qt::LeftButton);
    return dialog.option_autostart->is_checked() == on;
}
