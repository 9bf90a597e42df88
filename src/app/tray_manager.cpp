/*
 * Runs the tray icon and its menu, and keeps Qt's quit-on-last-window-closed setting in step with
 * the preferences and the presence of a tray host. Construction builds the icon, then the menu,
 * then takes over the link's current state; after that, signals drive everything. Preference
 * changes and the closing of the last window lead to refresh(), which sets both icon visibility
 * and the quit setting. Link states and language changes meet in refresh_tooltip(), which rebuilds
 * the text from the last stored status and message.
 */
#include "app/tray_manager.h"

#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "ui/gui_application.h"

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
        // An empty callback is skipped; the event still goes on to QMenu for its own handling.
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
    // Must exist before the retranslate() call below, which ends by setting the icon's tooltip.
    tray = std::make_unique<QSystemTrayIcon>();
    if (QFileInfo::exists(icon_file))
        tray->setIcon(QIcon(icon_file));
    // The icon is the context object of the connections here, so they end with it and no lambda
    // runs on a destroyed manager.
    QObject::connect(&_prefs, &Prefs::changed, tray.get(),
                     [this](const PrefsOption &option) { on_prefs_change(option); });

    context_menu = std::make_unique<LanguageFollowingMenu>([this] { retranslate(); });
    // The entries start without text; retranslate() fills them in, so the wording lives in one
    // place.
    action_show_app = context_menu->addAction(QString());
    action_mini_player = context_menu->addAction(QString());
    action_exit = context_menu->addAction(QString());
    retranslate();
    QObject::connect(action_show_app, &QAction::triggered, tray.get(),
                     [this] { app.windows().show_main_window(); });
    QObject::connect(action_mini_player, &QAction::triggered, tray.get(),
                     [this] { app.windows().toggle_mini_player(); });
    QObject::connect(action_exit, &QAction::triggered, tray.get(), [this] { app.quit(); });
    tray->setContextMenu(context_menu.get());
    // A click on the icon itself does what most tray icons do: the window.
    QObject::connect(tray.get(), &QSystemTrayIcon::activated, tray.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Other reasons, such as a double click or the request for the context
                         // menu, are ignored here.
                         if (reason == QSystemTrayIcon::Trigger)
                             app.windows().show_main_window();
                     });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, tray.get(),
                     [this] { on_last_window_closed(); });
    QObject::connect(&app.socket_manager(), &SocketManager::status_signal, tray.get(),
                     [this](SocketManager::Status status, const QString &message) {
                         on_link_status(status, message);
                     });
    // A reason announced before the tray existed (a port taken at start).
    const auto [status, message] = app.socket_manager().get_status_with_message();
    on_link_status(status, message);

    refresh();
}

// Defined here because the header only forward-declares the menu and icon types, which unique_ptr
// needs complete to delete them.
TrayManager::~TrayManager() = default;

void TrayManager::retranslate() {
    action_show_app->setText(tr("Show Tavelorium"));
    action_mini_player->setText(tr("Mini Player Mode"));
    action_exit->setText(tr("Exit"));
    refresh_tooltip();
}

void TrayManager::refresh() {
    // With show_tray off and hide_on_close on, the icon is hidden and the last close quits, unless
    // this run forces the icon.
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
    // Read before refresh() overwrites it. If the tray host has gone, the setting turns from
    // hiding to quitting and the app is ended here; if it was quitting already, no second quit is
    // requested.
    const bool was_hiding = !QApplication::quitOnLastWindowClosed();
    refresh();
    if (was_hiding && QApplication::quitOnLastWindowClosed())
        app.quit();
}

void TrayManager::on_link_status(SocketManager::Status status, const QString &message) {
    // Kept so that a later language switch can rebuild the tooltip without a new link event.
    _link_status = status;
    _link_message = message;
    refresh_tooltip();
}

void TrayManager::refresh_tooltip() {
    QString state;
    switch (_link_status) {
    case SocketManager::BROADCAST_CONNECTED:
        state = tr("Searching for the phone…");
        break;
    case SocketManager::DEVICE_PAIRED:
    case SocketManager::DIRECT_CONNECTED: {
        // With no client address known, the text that came with the status takes its place.
        const QString address = app.socket_manager().client_ip();
        state = tr("Connected to the phone at %1")
                    .arg(address.isEmpty() ? _link_message : address);
        break;
    }
    case SocketManager::DISCONNECTED:
        state = tr("Not connected");
        // The first paragraph says what went wrong; the window has the rest.
        if (!_link_message.isEmpty())
            state += u'\n' + _link_message.section(QStringLiteral("\n\n"), 0, 0);
        break;
    }
    tray->setToolTip(QStringLiteral("Tavelorium Connect\n") + state);
}
