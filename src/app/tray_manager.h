#pragma once

#include <QCoreApplication>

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
};
