/*
 * Chooses the style sheet text for a look: the one composed from the style folder if there is one,
 * otherwise a small sheet filled in from four colours. It only builds the string; applying it is
 * left to the caller.
 */
#include "gallery_look.h"

#include "shell/style_sheet.h"

namespace {

// Just enough to tell the looks apart when the real style sheets are missing.
QString fallback_sheet(GalleryLook look) {
    const bool dark = look == GalleryLook::DARK;
    const QString window = dark ? QStringLiteral("#131317") : QStringLiteral("#f4f4f7");
    const QString text = dark ? QStringLiteral("#ececf1") : QStringLiteral("#1d1d24");
    const QString card = dark ? QStringLiteral("#1b1b21") : QStringLiteral("#ffffff");
    const QString line = dark ? QStringLiteral("#2a2a33") : QStringLiteral("#e3e3ea");
    // The class selectors match words in a widget's dynamic "class" property. %4 stands twice, so
    // the card border and the divider share one colour.
    return QStringLiteral("QMainWindow { background: %1; } "
                          "QMainWindow QLabel, QMainWindow QComboBox { color: %2; } "
                          "QFrame[class~=\"group\"] { background: %3; border: 1px solid %4; "
                          "border-radius: 18px; } "
                          "QFrame[class~=\"divider\"] { background: %4; border: none; "
                          "min-height: 1px; max-height: 1px; } "
                          "QFrame[class~=\"switch-option\"], QFrame[class~=\"select-option\"] { "
                          "min-height: 54px; }")
        .arg(window, text, card, line);
}

} // namespace

QString gallery_style_sheet(GalleryLook look, const QString &styles_dir, bool *from_files) {
    // An empty folder name goes straight to the fallback without a look at the disk. from_files is
    // written in both cases and must not be null.
    const std::optional<QString> sheet =
        styles_dir.isEmpty() ? std::nullopt
                             : compose_style_sheet(styles_dir, look == GalleryLook::DARK);
    *from_files = sheet.has_value();
    return sheet ? *sheet : fallback_sheet(look);
}
