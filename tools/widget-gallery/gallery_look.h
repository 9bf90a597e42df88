#pragma once

#include <QString>

enum class GalleryLook { LIGHT, DARK };

// The application's style sheet for a look: global.qss followed by the look's own
// file from styles_dir, or a small built-in sheet when those cannot be read.
// from_files tells which one it is.
QString gallery_style_sheet(GalleryLook look, const QString &styles_dir, bool *from_files);
