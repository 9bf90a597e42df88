/*
 * Puts a title and a combo box in one row, the title taking the spare width through its stretch
 * factor.
 */
#include "widgets/qt_select_option.h"

#include "widgets/qt_option_title.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

QtSelectOption::QtSelectOption(const QString &title_text)
    : title(new QtOptionTitle), combobox(new QComboBox) {
    setProperty("class", QStringLiteral("select-option"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(15);
    // The layout is installed on this row, so adding the parentless widgets makes them its
    // children.
    layout->addWidget(title, 1);
    layout->addWidget(combobox, 0);

    if (!title_text.isEmpty())
        set_title(title_text);
}

void QtSelectOption::set_title(const QString &text) {
    title->set_title(text);
}
