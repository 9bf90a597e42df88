/*
 * Keeps an unscaled pixmap and derives the shown one from it. Both set_source and resizeEvent lead
 * to updateScaled, which fits the pixmap to the label and passes it through _rounded. Separately,
 * the press handler records a global position, and the release handler measures from it before
 * emitting clicked.
 */
#include "widgets/qt_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

QtImageMouseEvent::QtImageMouseEvent(const QMouseEvent &release) : QMouseEvent(release) {}

QtImageMouseEvent::~QtImageMouseEvent() = default;

QtImage::QtImage(const QString &mode_, QWidget *parent) : QLabel(parent), mode(mode_) {
    // Without an explicit minimum a label cannot shrink below the image it shows,
    // and a layout could then never make the view smaller again.
    setMinimumSize(50, 50);
}

void QtImage::set_source(const QPixmap &pixmap) {
    _pixmap = pixmap;
    // A null pixmap has to reach the label here, because updateScaled returns early for it and the
    // old image would stay.
    QLabel::setPixmap(pixmap);
    updateScaled();
}

void QtImage::updateScaled() {
    if (!_pixmap || _pixmap->isNull())
        return;

    const QSize target = rect().size();
    const QString effective = force_mode.value_or(mode);

    if (effective == QLatin1String("contain")) {
        const QPixmap scaled =
            _pixmap->scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QLabel::setPixmap(_rounded(scaled));
    } else if (effective == QLatin1String("cover")) {
        const QPixmap scaled =
            _pixmap->scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The scaled image overhangs the target in at most one direction, and half the excess is
        // cut from each side: 200x100 scaled for a 50x50 label becomes 100x50, so left is 25 and
        // top is 0.
        const int left = (scaled.width() - target.width()) / 2;
        const int top = (scaled.height() - target.height()) / 2;
        QLabel::setPixmap(_rounded(scaled.copy(QRect(QPoint(left, top), target))));
    }
}

QPixmap QtImage::_rounded(const QPixmap &image) const {
    if (radius <= 0)
        return image;

    QPixmap result(image.size());
    // Set before painting, so that the painter works in the same device-independent units as the
    // clip path.
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);

    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), radius, radius,
                        Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, image);
    painter.end();
    return result;
}

void QtImage::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    updateScaled();
}

void QtImage::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    event->ignore(); // the parents must see the press too
    _clicked_pos = event->globalPosition().toPoint();
}

void QtImage::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    event->ignore();
    if (!_clicked_pos)
        return;

    QtImageMouseEvent click(*event);
    // A press at (100, 100) released at (103, 96) gives 3 + 4 = 7.
    click.diff = (event->globalPosition().toPoint() - *_clicked_pos).manhattanLength();
    Q_EMIT clicked(click);
}
