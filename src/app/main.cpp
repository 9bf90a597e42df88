#include "app/app.h"
#include "app/app_log.h"
#include "app/command_line.h"
#include "app/single_instance.h"
#include "app/tray_manager.h"
#include "player/default_cover.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/icon_manager.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell/theme_manager.h"

#include <QDir>
#include <QFontDatabase>
#include <QSystemTrayIcon>

#include <cstdio>
#include <optional>

int main(int argc, char **argv) {
    // Before anything exists: --help must not need a display, and a typo
    // must not leave a preferences file or open the link's port.
    const CommandLine command_line = CommandLine::parse(CommandLine::from_argv(argc, argv));
    if (command_line.exit_status) {
        std::fputs(command_line.output.toLocal8Bit().constData(), stdout);
        std::fputs(command_line.error.toLocal8Bit().constData(), stderr);
        return *command_line.exit_status;
    }
    if (command_line.verbose)
        enable_verbose_logging();

    // The store exists before anything else: it creates the configuration
    // folder and an empty prefs.ini on a first start.
    prefs();
    locale_manager();
    icon_manager();
    theme_manager();
    register_resources();

    TaveloriumApp tavelorium(argc, argv);
    // Decoded beside the rest of the start, ready when the player appears.
    if (!command_line.background &&
        (prefs().get_bool(PrefsKey::SHOW_PLAYER) || prefs().get_bool(PrefsKey::RUN_AS_PLAYER)))
        default_cover::preload();
    qCInfo(lcApp).noquote() << "assets" << ASSETS_DIR();

    // A second start only asks the running instance to come forward. Returning
    // here stops the link that auto-connect may have started.
    SingleInstance guard;
    if (guard.is_running)
        return 0;

    QFontDatabase::addApplicationFont(
        QDir(ASSETS_DIR()).filePath(QStringLiteral("fonts/Manrope-Medium.ttf")));
    QObject::connect(&guard, &SingleInstance::activateRequested, &guard,
                     [&tavelorium] { tavelorium.activate(); });

    // On a normal start the tray icon is built once the window is up:
    // registering it with the desktop's tray host is a round trip the window
    // need not wait for.
    std::optional<TrayManager> tray;
    const auto make_tray = [&tray, &tavelorium] { tray.emplace(tavelorium); };
    if (!command_line.background)
        return tavelorium.run(TaveloriumApp::Start::normal, true, make_tray);
    make_tray();
    tray->show_for_this_run();
    return tavelorium.run(TaveloriumApp::Start::background,
                          QSystemTrayIcon::isSystemTrayAvailable());
}
