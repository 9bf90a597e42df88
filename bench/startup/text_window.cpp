// A second floor for the start-up benchmark: one window with nothing but the
// texts of the main window's first screen, in the fonts the app gives them,
// as plain labels without a style sheet. Its distance from the empty window is
// what the look's text alone costs before a window can be mapped: the font
// configuration, the font database, one engine per face and size, shaping.
//
//   bench-startup-text FONT_FILE   (the app's Manrope-Medium.ttf)
#include "shell/app_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QFont font = application_font(QApplication::font());
    QApplication::setFont(font);
    if (argc > 1)
        QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavelorium Connect"));
    auto *layout = new QVBoxLayout(&window);
    const auto add = [layout](std::initializer_list<const char *> texts, const QFont &face) {
        for (const char *text : texts) {
            auto *label = new QLabel(QString::fromUtf8(text));
            label->setFont(face);
            layout->addWidget(label);
        }
    };
    add({"Mini Player Mode", "Settings", "Help", "Close App  ×", "Paired Device IP Address",
         "Connection status", "optional", "49251", "No active audio player found to control"},
        font);
    QFont medium = font;
    medium.setWeight(QFont::Medium);
    add({"Switching Mode"}, medium);
    add({"Connecting an Android Device", "Capturing Audio", "Audio Controller", "Sources"},
        sized(QFont(font.family()), 16, QFont::DemiBold));
    QFont heading(QStringLiteral("Segoe UI"));
    heading.setPixelSize(16);
    add({"Connection port", "Phone address", "No device connected", "Disconnected", "Disabled"},
        heading);
    auto *description = new QLabel(QStringLiteral("Captures sound from your system’s active "
                                                  "output.\nActive only when an Android "
                                                  "device is connected."));
    description->setWordWrap(true);
    layout->addWidget(description);
    QFont button(QStringLiteral("Manrope"));
    button.setPointSize(14);
    button.setWeight(QFont::Medium);
    add({"Connect Device"}, button);
    add({"Artist"}, QFont(QStringLiteral("Manrope"), 12));
    add({"Song"}, QFont(QStringLiteral("Manrope"), 16));

    window.resize(920, 680);
    window.show();
    return QApplication::exec();
}
