#include "ui/window_director.h"

#include "player/audio_player.h"
#include "prefs/prefs.h"
#include "ui/main_window.h"
#include "ui/mini_player_window.h"
#include "ui/window_log.h"

#include <QEvent>
#include <QTimer>

WindowDirector::WindowDirector(IGuiApplication &app) : _app(app) {}

WindowDirector::~WindowDirector() {
    // The windows before the player they may still hold a pointer to.
    delete _mini_player.data();
    delete _main_window;
    _main_window = nullptr;
    delete _player.data();
}

AudioPlayer *WindowDirector::player() const {
    return _player;
}

MiniPlayerWindow *WindowDirector::mini_player() const {
    return _mini_player;
}

MainWindow &WindowDirector::_ensure_main_window() {
    if (!_main_window) {
        _main_window = new MainWindow(_app);
        _main_window->installEventFilter(this);
    }
    return *_main_window;
}

void WindowDirector::open_start_windows(Start start, bool tray_available) {
    if (start == Start::background) {
        _started_in_background = true;
        if (tray_available) {
            qCInfo(lcUi) << "started in the background, in the tray";
            return;
        }
        // Nothing could bring a hidden window back: it waits in the taskbar.
        qCInfo(lcUi) << "started in the background, minimised: no tray";
        _ensure_main_window().showMinimized();
        return;
    }
    if (prefs().get_bool(PrefsKey::RUN_AS_PLAYER))
        open_mini_player();
    else
        show_main_window();
}

void WindowDirector::show_main_window() {
    MainWindow &window = _ensure_main_window();
    window.show();
    window.activateWindow();
}

void WindowDirector::hide_main_window() {
    if (_main_window)
        _main_window->hide();
}

void WindowDirector::install_audio_player() {
    if (!_player)
        _player = new AudioPlayer(_app.controller());
}

void WindowDirector::destroy_audio_player() {
    if (!_player)
        return;
    _player->setParent(nullptr);
    _player->deleteLater();
    _player = nullptr;
}

void WindowDirector::open_mini_player() {
    hide_main_window();
    if (_mini_player) {
        _mini_player->show();
        return;
    }
    install_audio_player();
    _mini_player = new MiniPlayerWindow(
        _player, [this](bool window_close_only) { on_mini_player_closed(window_close_only); });
    if (_main_window)
        _mini_player->place_beside(_main_window->frameGeometry());
    _mini_player->show();
    _player->on_show();
}

void WindowDirector::toggle_mini_player() {
    open_mini_player();
}

void WindowDirector::on_mini_player_closed(bool window_close_only) {
    if (!window_close_only)
        return;
    show_main_window();
    if (_main_window->is_player_show())
        _main_window->append_audio_player();
    else
        destroy_audio_player();
    // Called from the window's own close handling: released once it is done.
    _mini_player->deleteLater();
    _mini_player = nullptr;
}

bool WindowDirector::eventFilter(QObject *watched, QEvent *event) {
    // Before the main window's own show handling, which shows the player it
    // has by then taken back.
    if (watched == _main_window && event->type() == QEvent::Show && _mini_player)
        _mini_player->close_to_main_window();
    return QObject::eventFilter(watched, event);
}

void WindowDirector::activate() {
    // Started at login into the tray, no window exists yet: a start from the
    // desktop's menu means the user wants one.
    if (!_main_window && _started_in_background && !_mini_player) {
        show_main_window();
        return;
    }
    QWidget *window = _main_window;
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Staying on top for a moment gets past window managers that refuse to
    // raise a window on request; changing a flag hides it, so show again.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->show();
    window->raise();
    window->activateWindow();
    QTimer::singleShot(50, window, [window] {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        window->show();
    });
}

AudioPlayer *WindowDirector::player_on_screen() const {
    if (!_player)
        return nullptr;
    const bool main_shown =
        _main_window && _main_window->isVisible() && !_main_window->isMinimized();
    return main_shown || _mini_player ? _player.data() : nullptr;
}
