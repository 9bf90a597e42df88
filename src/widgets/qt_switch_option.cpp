#include "widgets/qt_switch_option.h"

#include "widgets/qt_option_title.h"
#include "widgets/qt_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

QtSwitchOption::QtSwitchOption(const QString &title_text, bool checked)
    : title(new QtOptionTitle), switch_(new QtSwitch(checked)) {
    setProperty("class", QStringLiteral("switch-option"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(15);
    layout->addWidget(title, 1);
    layout->addWidget(switch_, 0);

    if (!title_text.isEmpty())
        set_title(title_text);
}

void QtSwitchOption::set_title(const QString &text) {
    title->set_title(text);
}

bool QtSwitchOption::is_checked() const {
    return switch_->isChecked();
}

void QtSwitchOption::mousePressEvent(QMouseEvent *event) {
    // Presses on the switch itself are taken by the switch and never arrive here, so
    // a click flips the state exactly once wherever it lands.
    if (event->button() == Qt::LeftButton) {
        switch_->setChecked(!is_checked());
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}
