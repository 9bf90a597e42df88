#include "app/tray_manager.h"

#include "app/app.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

TrayManager::TrayManager(TaveloriumApp &tavelorium) : TrayManager(tavelorium, prefs()) {}

TrayManager::TrayManager(TaveloriumApp &tavelorium, Prefs &store) : app(tavelorium), _prefs(store) {
    const QString icon_file = QDir(ASSETS_DIR()).filePath(QStringLiteral("icons/logo_64.png"));
    tray = std::make_unique<QSystemTrayIcon>();
    if (QFileInfo::exists(icon_file))
        tray->setIcon(QIcon(icon_file));
    QObject::connect(&_prefs, &Prefs::changed, tray.get(),
                     [this](const PrefsOption &option) { on_prefs_change(option); });

    context_menu = std::make_unique<QMenu>();
    action_show_app = context_menu->addAction(tr("Show Tavelorium"));
    action_mini_player = context_menu->addAction(tr("Mini Player Mode"));
    action_exit = context_menu->addAction(tr("Exit"));
    QObject::connect(action_show_app, &QAction::triggered, tray.get(),
                     [this] { app.show_main_window(); });
    QObject::connect(action_mini_player, &QAction::triggered, tray.get(),
                     [this] { app.toggle_mini_player(); });
    QObject::connect(action_exit, &QAction::triggered, tray.get(), [this] { app.quit(); });
    tray->setContextMenu(context_menu.get());

    refresh();
}

TrayManager::~TrayManager() = default;

void TrayManager::refresh() {
    tray->setVisible(_prefs.get_bool(PrefsKey::SHOW_TRAY));
    QApplication::setQuitOnLastWindowClosed(!app.hides_on_close(_prefs));
}

void TrayManager::on_prefs_change(const PrefsOption &option) {
    if (option.is_keys({PrefsKey::SHOW_TRAY, PrefsKey::HIDE_ON_CLOSE}))
        refresh();
}
