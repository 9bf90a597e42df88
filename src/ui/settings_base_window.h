#pragma once

#include "prefs/prefs.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QtSwitchOption;

// The frame both settings dialogs share: one column of headings and option
// rows, each switch bound to a preference key and written through at once,
// and a footer that says so beside a Close button. There is no OK or Cancel.
// Subclasses add their rows in the order they should appear, then the footer.
class SettingsBaseWindow : public QDialog {
    Q_OBJECT

public:
    explicit SettingsBaseWindow(QWidget *parent = nullptr);

    // A section heading; the text may be set later (retranslation).
    QLabel *add_heading(const QString &text = QString());
    // A switch row checked as the preference reads now (defaults included).
    // Each flip stores "1" or "0" under `key` and then calls refresh_gui().
    QtSwitchOption *add_bool_option(PrefsKey key, const QString &title = QString(),
                                    bool add_delimiter = true);
    void add_footer();

    QVBoxLayout *layout;
    QLabel *footer_info_label = nullptr;
    QPushButton *footer_close_btn = nullptr;

public Q_SLOTS:
    // Sets the footer's texts. The window title keeps the language the dialog
    // was opened in.
    virtual void retranslateUi();

protected:
    void on_bool_changed(PrefsKey key, bool on);
    // Enables and disables rows that depend on others; nothing here.
    virtual void refresh_gui();
    // Gives each row's switch or list its title as accessible name.
    void name_option_controls();
};
