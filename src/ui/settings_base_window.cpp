/*
 * Provides the common body of a settings dialog: a column of headings and switch rows, closed by a
 * footer. A row starts from its stored preference, and each toggle is written back at once and
 * followed by refresh_gui(), the hook where a subclass reacts. Subclasses add their rows in
 * display order, then the footer, and set the texts through retranslateUi().
 */
#include "ui/settings_base_window.h"

#include "ui/dialog_frame.h"
#include "ui/window_keys.h"
#include "widgets/qt_divider.h"
#include "widgets/qt_select_option.h"
#include "widgets/qt_switch.h"
#include "widgets/qt_switch_option.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

// The layout is installed on the dialog as it is created, so whatever is added to it becomes the
// dialog's child. Margins and spacing are zero; headings and footer bring their own.
SettingsBaseWindow::SettingsBaseWindow(QWidget *parent)
    : QDialog(parent), layout(new QVBoxLayout(this)) {
    setWindowTitle(tr("Settings"));
    frame_as_modal_dialog(this);
    add_window_keys(this, [this] { close(); }, false);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QLabel *SettingsBaseWindow::add_heading(const QString &text) {
    auto *heading = new QLabel(text);
    heading->setProperty("class", QStringLiteral("accent-heading"));
    heading->setStyleSheet(QStringLiteral("font-weight: 600; margin: 25px 10px 10px 10px;"));
    heading->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    return heading;
}

QtSwitchOption *SettingsBaseWindow::add_bool_option(PrefsKey key, const QString &title,
                                                    bool add_delimiter) {
    auto *row = new QtSwitchOption(title, prefs().get_bool(key));
    // Connected after the initial state, so opening a dialog writes nothing.
    connect(row->switch_, &QAbstractButton::toggled, this,
            [this, key](bool on) { on_bool_changed(key, on); });
    layout->addWidget(row);
    if (add_delimiter)
        layout->addWidget(new QtDivider);
    return row;
}

void SettingsBaseWindow::on_bool_changed(PrefsKey key, bool on) {
    // Stored before refresh_gui(), so an override that reads the preferences finds the new value.
    prefs().set(key, on ? QStringLiteral("1") : QStringLiteral("0"));
    refresh_gui();
}

void SettingsBaseWindow::refresh_gui() {}

// Appends at the end of the column, so it is called after the last row. The label takes the spare
// width and keeps the button at the right; both get their text in retranslateUi().
void SettingsBaseWindow::add_footer() {
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(15, 12, 15, 12);
    footer->setSpacing(10);

    footer_info_label = new QLabel;
    footer_info_label->setProperty("class", QStringLiteral("muted"));
    footer_info_label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    footer_info_label->setWordWrap(true);
    footer->addWidget(footer_info_label, 1);

    footer_close_btn = new QPushButton;
    footer_close_btn->setMinimumWidth(100);
    footer_close_btn->setProperty("class", QStringLiteral("btn-outline"));
    footer_close_btn->setStyleSheet(QStringLiteral("min-height: 36px; font-weight: 600;"));
    footer_close_btn->setCursor(Qt::PointingHandCursor);
    connect(footer_close_btn, &QPushButton::clicked, this, &QDialog::close);
    footer->addWidget(footer_close_btn);

    layout->addLayout(footer);
}

// An override sets its row titles before calling this, as name_option_controls() reads them.
void SettingsBaseWindow::retranslateUi() {
    if (!footer_close_btn)
        return;
    footer_close_btn->setText(tr("Close"));
    footer_info_label->setText(tr("All changes are saved automatically"));
    name_option_controls();
}

void SettingsBaseWindow::name_option_controls() {
    // A switch or a list has no text of its own: a screen reader names it by
    // its row's title.
    for (QtSwitchOption *row : findChildren<QtSwitchOption *>())
        row->switch_->setAccessibleName(
            QTextDocumentFragment::fromHtml(row->title->text()).toPlainText().simplified());
    for (QtSelectOption *row : findChildren<QtSelectOption *>())
        row->combobox->setAccessibleName(
            QTextDocumentFragment::fromHtml(row->title->text()).toPlainText().simplified());
}
