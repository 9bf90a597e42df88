#include "shell/style_sheet.h"

#include "shell/icon_manager.h"

#include <QDir>
#include <QFile>

namespace {

std::optional<QString> read_text(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

std::optional<QString> compose_style_sheet(const QString &styles_dir, bool dark) {
    const QDir dir(styles_dir);
    const std::optional<QString> global = read_text(dir.filePath(QStringLiteral("global.qss")));
    const std::optional<QString> theme = read_text(
        dir.filePath(dark ? QStringLiteral("dark-theme.qss") : QStringLiteral("light-theme.qss")));
    if (!global || !theme)
        return std::nullopt;
    QString sheet = *global + *theme;
    // The sheets name the built-in icons by their SVG sources; a build without
    // SVG support carries them as PNGs of the same name.
    const QString suffix = IconManager::icon_suffix();
    if (suffix != QLatin1String("svg"))
        sheet.replace(QStringLiteral(".svg)"), QLatin1Char('.') + suffix + QLatin1Char(')'));
    return sheet;
}
