#pragma once

// Shared helpers of the shell tests: a private configuration folder for the
// process-wide preferences, stores of their own, the platform's palette, the
// application's style sheet and paths into the build tree.

#include "prefs/definitions.h"
#include "prefs/platform_paths.h"
#include "prefs/prefs.h"
#include "shell/style_sheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace shell {

inline QString binary_root() {
    return qEnvironmentVariable("TAV_BINARY_ROOT");
}
inline QString source_root() {
    return qEnvironmentVariable("TAV_SOURCE_ROOT");
}
inline QString app_binary() {
#ifdef Q_OS_WIN
    return QDir(binary_root()).filePath(QStringLiteral("bin/tavelorium-connect.exe"));
#else
    return QDir(binary_root()).filePath(QStringLiteral("bin/tavelorium-connect"));
#endif
}

// Where tests leave screenshots for a person to look at.
inline QString shots_dir() {
    const QString dir = QDir(binary_root()).filePath(QStringLiteral("shots"));
    QDir().mkpath(dir);
    return dir;
}

// Saves a screenshot there as "<prefix>-<nn>-<name>.png", nn numbering a
// test's shots in the order they were taken.
inline bool save_shot(const QPixmap &pixmap, const QString &prefix, int number,
                      const QString &name) {
    return pixmap.save(QDir(shots_dir())
                           .filePath(QStringLiteral("%1-%2-%3.png")
                                         .arg(prefix)
                                         .arg(number, 2, 10, QLatin1Char('0'))
                                         .arg(name)));
}

// Points the configuration home (XDG_CONFIG_HOME; on Windows its own
// variable, which comes before the portable rule) at `dir` before the process-wide store is first
// used, so prefs() reads and writes a fresh prefs.ini there.
inline void use_private_config(const QTemporaryDir &dir) {
    QVERIFY(dir.isValid());
    qputenv(platform_paths::CONFIG_HOME_VARIABLE, QFile::encodeName(dir.path()));
    QCOMPARE(prefs().path(), QDir(dir.path()).filePath(QStringLiteral("tavelorium/prefs.ini")));
}

// The application's style sheet for the dark or the light look, composed
// from the build's assets; empty when a sheet is missing.
inline QString app_style_sheet(bool dark) {
    return compose_style_sheet(QDir(ASSETS_DIR()).filePath(QStringLiteral("styles")), dark)
        .value_or(QString());
}

// Fresh stores in a folder of their own, each with at most one key set.
class Stores {
public:
    std::unique_ptr<Prefs> make(PrefsKey key, const std::optional<QString> &value) {
        auto store = std::make_unique<Prefs>(_dir.filePath(QString::number(++_count) + ".ini"));
        if (value)
            store->set(key, *value);
        return store;
    }

private:
    QTemporaryDir _dir;
    int _count = 0;
};

// A platform theme's palette for a light or a dark desktop.
inline QPalette platform_palette(bool dark) {
    QPalette palette;
    const QColor window = dark ? QColor(30, 30, 34) : QColor(240, 240, 244);
    const QColor text = dark ? QColor(235, 235, 240) : QColor(20, 20, 24);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Text, text);
    return palette;
}

// What a platform theme does when the desktop switches between light and dark:
// it switches the palette and, on Qt 6.5 and later, reports the new scheme
// through the style hints, which the app follows there. (The offscreen
// platform has no scheme to switch, so the report is made here.)
inline void switch_platform_palette(bool dark) {
    QApplication::setPalette(platform_palette(dark));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    Q_EMIT QGuiApplication::styleHints()->colorSchemeChanged(dark ? Qt::ColorScheme::Dark
                                                                  : Qt::ColorScheme::Light);
#endif
}

} // namespace shell
