#pragma once

#include <QString>

#include <optional>

// The application's style sheet for one look: global.qss followed by the
// theme's own file, both read from `styles_dir`. Nothing when either file
// cannot be read, since half a look is worse than keeping the current one.
std::optional<QString> compose_style_sheet(const QString &styles_dir, bool dark);
