/*
 * Sets one text as both the accessible name and the tooltip of a control, which must not be null.
 */
#include "ui/control_names.h"

#include <QString>
#include <QWidget>

void name_icon_control(QWidget *control, const QString &name) {
    control->setAccessibleName(name);
    control->setToolTip(name);
}
