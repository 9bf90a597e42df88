#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <optional>

// A mouse release that also tells how far the pointer travelled since the press,
// so a receiver can tell a click from the end of a drag that started on the image.
class QtImageMouseEvent : public QMouseEvent {
public:
    explicit QtImageMouseEvent(const QMouseEvent &release);
    QtImageMouseEvent(const QtImageMouseEvent &other) = default;
    ~QtImageMouseEvent() override;

    QtImageMouseEvent *clone() const override { return new QtImageMouseEvent(*this); }

    // Manhattan distance, in screen pixels, between the global pointer positions of
    // the last press and this release.
    int diff = 0;
};

// Shows one image scaled to its own size, either covering the whole area (cropped
// around the centre) or contained in it, optionally with rounded corners. The
// unscaled source is kept so every resize renders from full quality.
//
// Presses and releases are never accepted, so parent widgets see them too (the mini
// player drags its window from a press on the cover).
class QtImage : public QLabel {
    Q_OBJECT

public:
    explicit QtImage(const QString &mode = QStringLiteral("cover"), QWidget *parent = nullptr);

    // Keeps the source and renders it for the current size; a null pixmap empties
    // the view. QLabel::setPixmap is not virtual, so it is not hidden under its own
    // name: called on a QtImage it does not compile.
    void set_source(const QPixmap &pixmap);
    void setPixmap(const QPixmap &) = delete;

    // Renders the kept source for the current size and effective mode. Call it after
    // changing mode, force_mode or radius to see the change at once.
    void updateScaled();

    QString mode;                      // "cover" or "contain"
    std::optional<QString> force_mode; // used instead of mode while set
    int radius = 0;                    // corner radius in pixels; 0 or less: square

Q_SIGNALS:
    // Emitted at every release that follows a press, whatever the button. The event
    // lives only for the duration of the emission.
    void clicked(const QtImageMouseEvent &event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap _rounded(const QPixmap &image) const;

    std::optional<QPixmap> _pixmap;
    std::optional<QPoint> _clicked_pos;
};
