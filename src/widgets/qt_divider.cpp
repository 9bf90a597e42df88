/*
 * Sets up a flat line frame, tagged for style sheet selectors.
 */
#include "widgets/qt_divider.h"

QtDivider::QtDivider(QWidget *parent) : QFrame(parent) {
    setProperty("class", QStringLiteral("divider"));
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
}
