#include "widgets/qt_option_title.h"

#include <QEvent>
#include <QStringBuilder>

#include <cmath>

namespace {

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

QColor mix(const QColor &from, const QColor &to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// How far towards the background the grey goes when contrast allows it: the
// filler words read as a quieter voice, not as disabled text.
constexpr double MUTED_MIX = 0.45;

} // namespace

double contrast_ratio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor muted_text_color(const QColor &text, const QColor &background, double min_ratio) {
    for (double t = MUTED_MIX; t > 0.0; t -= 0.01) {
        const QColor candidate = mix(text, background, t);
        if (contrast_ratio(candidate, background) >= min_ratio)
            return candidate;
    }
    return text;
}

QString option_title_html(const QString &text, const QColor &muted) {
    return QStringLiteral("<style>p {font-weight: 500;} i {color: ") % muted.name() %
           QStringLiteral("; font-style: normal;}</style><p>") % text % QStringLiteral("</p>");
}

QtOptionTitle::QtOptionTitle() {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
}

void QtOptionTitle::set_title(const QString &text) {
    _text = text;
    _render();
}

void QtOptionTitle::changeEvent(QEvent *event) {
    // A theme switch arrives as a new style sheet, then a new palette.
    // Only while the label still shows the title set here, not a text a
    // caller put in directly.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) &&
        !_text.isEmpty() && text() == _html)
        _render();
    QLabel::changeEvent(event);
}

void QtOptionTitle::_render() {
    if (_text.isEmpty()) {
        setText(QString());
        return;
    }
    const QString html = option_title_html(
        _text, muted_text_color(palette().color(QPalette::WindowText),
                                palette().color(QPalette::Window)));
    _html = html;
    if (html != text())
        setText(html);
}
