#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// Title label of an option row: rich text, wrapping onto more lines when long,
// taking all the width the row's control leaves free. The parts of a title
// wrapped in <i> are drawn upright in a grey worked out from the label's own
// text and background colours, so they stay readable in either look.
class QtOptionTitle : public QLabel {
    Q_OBJECT

public:
    QtOptionTitle();

    void set_title(const QString &text);
    QString title_text() const { return _text; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _render();

    QString _text;
    QString _html;
};

// Rich text for an option row's title: medium weight, <i> parts upright in
// `muted`.
QString option_title_html(const QString &text, const QColor &muted);

// WCAG contrast ratio of two opaque colours (1 to 21).
double contrast_ratio(const QColor &a, const QColor &b);

// A grey between `text` and `background`, as far towards the background as
// it can go while keeping a contrast of at least `min_ratio` against it.
QColor muted_text_color(const QColor &text, const QColor &background, double min_ratio = 4.6);
