#pragma once

#include <QFrame>
#include <QString>

#include "widgets/qt_option_title.h"

class QComboBox;


// Settings row: a title with a combo box at its right end. The dialog fills and
// connects the combo box.
class QtSelectOption : public QFrame {
    Q_OBJECT

public:
    explicit QtSelectOption(const QString &title = QString());

    // Shows text in the row's title style; text may contain <i> parts to grey out.
    void set_title(const QString &text);

    QtOptionTitle *title;
    QComboBox *combobox;
};
