#include "widgets/qt_label.h"

#include <QFontMetrics>
#include <QResizeEvent>

QtLabel::QtLabel(const QString &text, QWidget *parent) : QLabel(parent), _text(text) {
    // Titles come from media players; markup in them is shown as typed, and the
    // ellipsis is measured on plain text only.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    updateText();
}

void QtLabel::set_full_text(const QString &text) {
    _text = text;
    updateText();
}

void QtLabel::updateText() {
    // The contents rectangle is the whole label unless a style sheet adds padding.
    const int available = contentsRect().width() - 2 * margin();
    QLabel::setText(fontMetrics().elidedText(_text, Qt::ElideRight, qMax(0, available)));
}

QSize QtLabel::sizeHint() const {
    // Ask for room for the whole text, not for what happens to be shown now, and keep
    // one line's height even when nothing fits.
    const QMargins m = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(_text) + m.left() + m.right() + 2 * margin();
    const int height = metrics.height() + m.top() + m.bottom() + 2 * margin();
    return {width, height};
}

QSize QtLabel::minimumSizeHint() const {
    // Any width will do: the text is shortened to fit.
    return {0, sizeHint().height()};
}

void QtLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    updateText();
}
