#pragma once

#include <QLabel>
#include <QString>

// One-line label that shortens its text with an ellipsis at the right to fit its
// width. Unlike a plain label it can be made narrower than its text; text() returns
// what is on screen, full_text() what was set.
class QtLabel : public QLabel {
    Q_OBJECT

public:
    explicit QtLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // Keeps the full text and shows it shortened. QLabel::setText is not
    // virtual, so it is not hidden under its own name: called on a QtLabel it
    // does not compile, and through a QLabel pointer it is plainly QLabel's.
    void set_full_text(const QString &text);
    void setText(const QString &) = delete;
    QString full_text() const { return _text; }

    // Shortens the kept text for the current width and font and shows it.
    void updateText();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _text;
};
