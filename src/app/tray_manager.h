#pragma once

#include <QCoreApplication>

#include <memory>

class Prefs;
struct PrefsOption;
class QAction;
class QMenu;
class QSystemTrayIcon;
class TaveloriumApp;

// The tray icon with its menu, and the decision whether closing the last
// window quits or leaves the application running in the tray. The menu texts
// follow the language loaded when the tray is created.
class TrayManager {
    Q_DECLARE_TR_FUNCTIONS(TrayManager)
public:
    explicit TrayManager(TaveloriumApp &app);
    TrayManager(TaveloriumApp &app, Prefs &store);
    ~TrayManager();

    TrayManager(const TrayManager &) = delete;
    TrayManager &operator=(const TrayManager &) = delete;

    // Icon shown exactly when "show_tray" is on; the last window's close hides
    // it instead of quitting when "hide_on_close" is on as well and a tray is
    // there (TaveloriumApp::hides_on_close).
    void refresh();
    void on_prefs_change(const PrefsOption &option);

    TaveloriumApp &app;
    // Declared before the icon, which refers to it, so it is destroyed after.
    std::unique_ptr<QMenu> context_menu;
    std::unique_ptr<QSystemTrayIcon> tray;
    QAction *action_show_app = nullptr;
    QAction *action_mini_player = nullptr;
    QAction *action_exit = nullptr;

private:
    Prefs &_prefs;
};
