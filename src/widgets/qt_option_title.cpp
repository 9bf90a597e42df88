#include "widgets/qt_option_title.h"

#include <QLabel>

QLabel *make_option_title_label() {
    auto *title = new QLabel;
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    return title;
}

QString option_title_html(const QString &text) {
    return QStringLiteral(
               "<style>p {font-weight: 500;} i {color: #999; font-style: normal;}</style>") %
           QStringLiteral("<p>") % text % QStringLiteral("</p>");
}
