#pragma once

#include <QImage>
#include <QWidget>

// Renders only what the widget paints itself, over full transparency, so colours and
// opacity can be read back without any window background mixed in.
inline QImage render_alone(QWidget &widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// True when the two colours differ by at most tolerance in every channel.
inline bool near_color(QColor actual, QColor expected, int tolerance = 3) {
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance &&
           qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}
