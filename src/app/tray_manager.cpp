#include "app/tray_manager.h"

#include "ui/gui_application.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// The menu is a hidden window of its own: a language switch reaches it as a
// language change event, never through a visible window's retranslation.
class LanguageFollowingMenu : public QMenu {
public:
    explicit LanguageFollowingMenu(std::function<void()> retranslate)
        : _retranslate(std::move(retranslate)) {}

protected:
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::LanguageChange && _retranslate)
            _retranslate();
        QMenu::changeEvent(event);
    }

private:
    std::function<void()> _retranslate;
};

} // namespace

TrayManager::TrayManager(IGuiApplication &tavelorium)
    : TrayManager(tavelorium, prefs(), &QSystemTrayIcon::isSystemTrayAvailable) {}

TrayManager::TrayManager(IGuiApplication &tavelorium, Prefs &store,
                         std::function<bool()> tray_available)
    : app(tavelorium), _prefs(store), _tray_available(std::move(tray_available)) {
    const QString icon_file = QDir(ASSETS_DIR()).filePath(QStringLiteral("icons/logo_64.png"));
    tray = std::make_unique<QSystemTrayIcon>();
    if (QFileInfo::exists(icon_file))
        tray->setIcon(QIcon(icon_file));
    QObject::connect(&_prefs, &Prefs::changed, tray.get(),
                     [this](const PrefsOption &option) { on_prefs_change(option); });

    context_menu = std::make_unique<LanguageFollowingMenu>([this] { retranslate(); });
    action_show_app = context_menu->addAction(QString());
    action_mini_player = context_menu->addAction(QString());
    action_exit = context_menu->addAction(QString());
    retranslate();
    QObject::connect(action_show_app, &QAction::triggered, tray.get(),
                     [this] { app.show_main_window(); });
    QObject::connect(action_mini_player, &QAction::triggered, tray.get(),
                     [this] { app.toggle_mini_player(); });
    QObject::connect(action_exit, &QAction::triggered, tray.get(), [this] { app.quit(); });
    tray->setContextMenu(context_menu.get());
    // A click on the icon itself does what most tray icons do: the window.
    QObject::connect(tray.get(), &QSystemTrayIcon::activated, tray.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             app.show_main_window();
                     });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, tray.get(),
                     [this] { on_last_window_closed(); });

    refresh();
}

TrayManager::~TrayManager() = default;

void TrayManager::retranslate() {
    action_show_app->setText(tr("Show Tavelorium"));
    action_mini_player->setText(tr("Mini Player Mode"));
    action_exit->setText(tr("Exit"));
}

void TrayManager::refresh() {
    const bool show_tray = _shown_for_this_run || _prefs.get_bool(PrefsKey::SHOW_TRAY);
    // Without a tray a hidden window could never be shown again.
    const bool hide_on_close =
        show_tray && _prefs.get_bool(PrefsKey::HIDE_ON_CLOSE) && _tray_available();
    tray->setVisible(show_tray);
    QApplication::setQuitOnLastWindowClosed(!hide_on_close);
}

void TrayManager::show_for_this_run() {
    // Without a tray host the start shows a minimised window instead.
    if (!_tray_available())
        return;
    _shown_for_this_run = true;
    refresh();
}

void TrayManager::on_prefs_change(const PrefsOption &option) {
    if (option.is_keys({PrefsKey::SHOW_TRAY, PrefsKey::HIDE_ON_CLOSE}))
        refresh();
}

void TrayManager::on_last_window_closed() {
    const bool was_hiding = !QApplication::quitOnLastWindowClosed();
    refresh();
    if (was_hiding && QApplication::quitOnLastWindowClosed())
        app.quit();
}
