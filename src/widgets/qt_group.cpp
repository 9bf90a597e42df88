/*
 * Builds a column whose first entry is a heading row, where a stretch after the title pushes later
 * buttons to the right.
 */
#include "widgets/qt_group.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int TITLE_PIXEL_SIZE = 16;
constexpr int TITLE_HEIGHT = 32;

} // namespace

QtGroup::QtGroup(QWidget *parent, const QString &title_text)
    : QFrame(parent), layout(new QVBoxLayout(this)), title(new QLabel(title_text)),
      heading_layout(new QHBoxLayout) {
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // Only the family follows the application font; size and weight are fixed to suit the fixed
    // title height.
    QFont font(QApplication::font().family());
    font.setPixelSize(TITLE_PIXEL_SIZE);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setMinimumHeight(TITLE_HEIGHT);
    title->setMaximumHeight(TITLE_HEIGHT);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    heading_layout->addWidget(title);
    heading_layout->addStretch();
    // Attaching the row also makes the title, created without a parent, a child of this frame.
    layout->addLayout(heading_layout);
}

void QtGroup::add_title_button(QAbstractButton *button) {
    button->setParent(this);
    heading_layout->addWidget(button);
}
