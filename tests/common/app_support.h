#pragma once

// The application object as the tests make it: beside the QApplication the
// test already runs, so the arguments only need to outlive it.

#include "app/app.h"
#include "prefs/definitions.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"

#include <QDir>
#include <QFontDatabase>

#include <memory>

namespace apptest {

inline std::unique_ptr<TaveloriumApp> make_app() {
    static int argc = 1;
    static char name[] = "tavelorium-connect";
    static char *argv[] = {name, nullptr};
    return std::make_unique<TaveloriumApp>(argc, argv);
}

// The application as its start-up readies it for windows: the built-in icons,
// the application font and the interface language.
inline std::unique_ptr<TaveloriumApp> make_window_app() {
    register_resources();
    std::unique_ptr<TaveloriumApp> app = make_app();
    QFontDatabase::addApplicationFont(
        QDir(ASSETS_DIR()).filePath(QStringLiteral("fonts/Manrope-Medium.ttf")));
    locale_manager().load_lang();
    return app;
}

} // namespace apptest
