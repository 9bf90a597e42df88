#pragma once

#include <QString>

class QLabel;

// Builds the title label of an option row: rich text, wrapping onto more lines when
// long, taking all the width the row's control leaves free.
QLabel *make_option_title_label();

// Rich text for an option row's title: medium weight, with the parts the caller
// wraps in <i> drawn upright in grey, to play down the filler words of a title.
QString option_title_html(const QString &text);
