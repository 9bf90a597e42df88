// Shows every widget of the kit. With --screenshot the window is saved as a PNG
// once it has settled, and the program exits.

#include "gallery_window.h"
#include "prefs/definitions.h"
#include "shell/resources.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    // The same application-wide settings as the real program, so the style sheets
    // give the same result: colours set on a window reach its labels.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    QApplication::setStyle(QStringLiteral("fusion"));
    QApplication app(argc, argv);
    register_resources();
    QFont font = QApplication::font();
    font.setWeight(QFont::Normal);
    font.setPointSize(10);
    QApplication::setFont(font);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Every widget of the kit in one window."));
    parser.addHelpOption();
    const QCommandLineOption theme_option(QStringLiteral("theme"),
                                          QStringLiteral("Look to start with: light or dark."),
                                          QStringLiteral("look"), QStringLiteral("dark"));
    const QCommandLineOption styles_option(
        QStringLiteral("styles"), QStringLiteral("Folder with global.qss and the theme files."),
        QStringLiteral("dir"), QDir(ASSETS_DIR()).filePath(QStringLiteral("styles")));
    const QCommandLineOption fallback_option(QStringLiteral("fallback"),
                                             QStringLiteral("Use the built-in look only."));
    const QCommandLineOption screenshot_option(
        QStringLiteral("screenshot"), QStringLiteral("Save the window to this PNG and exit."),
        QStringLiteral("file"));
    parser.addOptions({theme_option, styles_option, fallback_option, screenshot_option});
    parser.process(app);

    const QString theme = parser.value(theme_option);
    if (theme != QLatin1String("dark") && theme != QLatin1String("light")) {
        std::fprintf(stderr, "--theme takes light or dark\n");
        return 2;
    }
    QFontDatabase::addApplicationFont(
        QDir(ASSETS_DIR()).filePath(QStringLiteral("fonts/Manrope-Medium.ttf")));

    const QString styles_dir =
        parser.isSet(fallback_option) ? QString() : parser.value(styles_option);
    GalleryWindow window(theme == QLatin1String("dark") ? GalleryLook::DARK : GalleryLook::LIGHT,
                         styles_dir, ASSETS_DIR());
    window.show();
    window.focus_demo_switch();

    if (parser.isSet(screenshot_option)) {
        const QString path = parser.value(screenshot_option);
        // Long enough for layouts, the knob animations and a few spinner ticks.
        QTimer::singleShot(600, &app, [&window, &path] {
            if (!window.grab().save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
