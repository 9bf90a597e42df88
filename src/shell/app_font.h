#pragma once

#include <QFont>

// The application's font: the desktop's family, at 10 points, antialiased and
// fully hinted. Inline, so that a program measuring what the look's text costs
// can use the very same font without linking the app.
inline QFont application_font(QFont font) {
    font.setWeight(QFont::Normal);
    font.setPointSize(10);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
