#pragma once

#include "widgets/qt_option_title.h"

#include <QFrame>
#include <QString>

class QtSwitch;

// Settings row: a title with a toggle switch at its right end. A left press anywhere
// on the row flips the switch. Knows nothing of preferences: the dialog sets the
// initial state and connects switch_->toggled.
class QtSwitchOption : public QFrame {
    Q_OBJECT

public:
    explicit QtSwitchOption(const QString &title = QString(), bool checked = false);

    // Shows text in the row's title style; text may contain <i> parts to grey out.
    void set_title(const QString &text);
    bool is_checked() const;

    QtOptionTitle *title;
    QtSwitch *switch_; // "switch" is a C++ keyword

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
