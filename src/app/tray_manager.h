#pragma once

#include "link/socket_manager.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class Prefs;
struct PrefsOption;
class QAction;
class QMenu;
class QSystemTrayIcon;
class IGuiApplication;

// The tray icon with its menu, and the decision whether closing the last
// window quits or leaves the application running in the tray. The menu texts
// follow the language, also when it is switched while the app runs.
class TrayManager {
    Q_DECLARE_TR_FUNCTIONS(TrayManager)
public:
    explicit TrayManager(IGuiApplication &app);
    // `tray_available`: whether the desktop shows tray icons at all. Asked
    // again at each decision: a tray host can come late at login or go away
    // while the app runs.
    TrayManager(IGuiApplication &app, Prefs &store, std::function<bool()> tray_available);
    ~TrayManager();

    TrayManager(const TrayManager &) = delete;
    TrayManager &operator=(const TrayManager &) = delete;

    // Icon shown exactly when "show_tray" is on; the last window's close hides
    // it instead of quitting when "hide_on_close" is on as well and the
    // desktop has a tray to bring the window back from.
    void refresh();
    void on_prefs_change(const PrefsOption &option);
    // The last window was just closed: decided once more against the tray
    // host as it is now, so the window never hides into a tray that is gone.
    void on_last_window_closed();
    // A background start: where the desktop has a tray, the icon is shown
    // (and the last window hides into it as "hide_on_close" says) until exit,
    // whatever "show_tray" holds; the stored preference is not changed.
    void show_for_this_run();
    // The tooltip names the link's state: searching, connected to the
    // phone's address, or not connected (with the reason when there is one).
    void on_link_status(SocketManager::Status status, const QString &message = {});
    // The tooltip for the state last announced, in the current language.
    void refresh_tooltip();
    // Sets the menu's texts in the current language.
    void retranslate();

    IGuiApplication &app;
    // Declared before the icon, which refers to it, so it is destroyed after.
    std::unique_ptr<QMenu> context_menu;
    std::unique_ptr<QSystemTrayIcon> tray;
    QAction *action_show_app = nullptr;
    QAction *action_mini_player = nullptr;
    QAction *action_exit = nullptr;

private:
    Prefs &_prefs;
    std::function<bool()> _tray_available;
    bool _shown_for_this_run = false;
    SocketManager::Status _link_status = SocketManager::DISCONNECTED;
    QString _link_message;
};
