#pragma once

class QString;
class QWidget;

// An icon-only control's name for a screen reader, shown as its tooltip too.
void name_icon_control(QWidget *control, const QString &name);
