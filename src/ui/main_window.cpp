/*
 * Ties the main window's widgets to the link, the sound capture, the media controller and the
 * preferences. The constructor builds the widgets, fills in stored values and connects the
 * signals, then feeds states announced earlier through the same handlers that serve live signals.
 * Those handlers turn a state into texts and button looks, while user input goes the other way,
 * into the preferences, the controller or the socket manager. The last capture state is kept here
 * and the link's is asked for, so a language change can write both texts again.
 */
#include "ui/main_window.h"

#include "capture/base_audio_capture.h"
#include "link/socket_manager.h"
#include "media/core/base_audio_controller.h"
#include "player/audio_player.h"
#include "prefs/prefs.h"
#include "ui/about_dialog.h"
#include "ui/audio_source_item.h"
#include "ui/gui_application.h"
#include "ui/licence_dialog.h"
#include "ui/main_settings_dialog.h"
#include "ui/web_links.h"
#include "ui/window_keys.h"
#include "widgets/qt_spinner_dots.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

// Key of the dynamic property that carries a mode's number on its menu action; change_audio_mode
// reads it back from there.
const char MODE_PROPERTY[] = "audio_controller_mode";

} // namespace

MainWindow::MainWindow(IGuiApplication &tavelorium, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<MainWindowUi>()), app(tavelorium) {
    ui->setupUi(this);

    const int width = prefs().get_int(PrefsKey::MAIN_WIDTH, 0);
    const int height = prefs().get_int(PrefsKey::MAIN_HEIGHT, 0);
    // Both are 0 until a size has been stored, and 0 + 0 keeps the size the window was built with.
    // closeEvent stores the two together, so 900 and 600 give 1500 and the resize is done.
    if (width + height > 0)
        resize(width, height);

    // With this window as the context object, the connections end when it is destroyed, and a
    // signal sent from another thread runs its handler in the window's thread.
    connect(&app.capture(), &BaseAudioCapture::status_signal, this,
            [this](AudioCaptureStatus status) { on_audio_capture_status(status); });
    connect(&app.capture(), &BaseAudioCapture::problem_signal, this,
            [this](const CaptureProblem &problem) { on_audio_capture_problem(problem); });
    connect(&app.controller(), &BaseAudioController::source_changed, this,
            [this](const AudioSource &source, AudioSource::Action action) {
                on_audio_source_changed(source, action);
            });
    connect(&app.socket_manager(), &SocketManager::status_signal, this,
            [this](SocketManager::Status status, const QString &message) {
                on_socket_status(status, message);
            });

    // Filled in before valueChanged is connected, so showing the port does not store it again.
    ui->input_port->setValue(app.socket_manager().port.load());
    ui->input_phone_address->setText(prefs().get(PrefsKey::PHONE_ADDRESS).value_or(QString()));
    _search_hint_timer.setSingleShot(true);
    _search_hint_timer.setInterval(SEARCH_HINT_DELAY);
    connect(&_search_hint_timer, &QTimer::timeout, this, [this] { _show_search_hint(); });

    connect(ui->menu_btn_mini_player, &QAction::triggered, this,
            [this] { app.windows().open_mini_player(); });
    connect(ui->btn_open_player, &QPushButton::clicked, this,
            [this] { app.windows().open_mini_player(); });
    connect(ui->menu_btn_settings, &QAction::triggered, this, [this] { open_settings(); });
    connect(ui->menu_btn_licence, &QAction::triggered, this, [this] { open_licence_dialog(); });
    connect(ui->menu_btn_about, &QAction::triggered, this, [this] { open_about_dialog(); });
    connect(ui->menu_btn_help, &QAction::triggered, this, [this] { open_help_web(); });
    connect(ui->menu_btn_quit, &QAction::triggered, this, [this] { app.quit(); });
    connect(ui->connect_device_btn, &QPushButton::clicked, this,
            [this] { toggle_device_connect(); });
    connect(ui->input_port, &QSpinBox::valueChanged, this,
            [this](int value) { on_port_change(value); });
    // textEdited reports the user's typing but not setText, so an address put in by code is
    // neither checked nor stored.
    connect(ui->input_phone_address, &QLineEdit::textEdited, this,
            [this](const QString &text) { on_phone_address_change(text); });

    const std::pair<QAction *, BaseAudioController::Mode> modes[] = {
        {ui->source_mode_auto, BaseAudioController::SWITCH_PLAYER_AUTO},
        {ui->source_mode_active_choose, BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT},
        {ui->source_mode_active_wait, BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_WAIT},
    };
    for (const auto &[action, mode] : modes) {
        // Checked before the connection, so start-up stores nothing.
        if (app.controller().is_mode(mode))
            action->setChecked(true);
        action->setProperty(MODE_PROPERTY, int(mode));
        // A lambda cannot capture a structured binding before C++20, so the pointer gets a
        // variable of its own.
        QAction *sender_action = action;
        connect(action, &QAction::toggled, this,
                [this, sender_action](bool checked) { change_audio_mode(sender_action, checked); });
    }

    // Ctrl+W as the close button: hidden to the tray or closed, as the
    // settings say. Escape does nothing here: without a tray, closing ends
    // the app and drops the phone, which one stray key must not do.
    add_window_keys(this, [this] { close(); }, false, [this] { app.quit(); });

    // What was announced before this window existed: a port taken at start,
    // a capture that failed while the app ran in the background.
    _show_socket_status();
    const BaseAudioCapture::Announced capture = app.capture().announced();
    // The status goes before the problem: one other than DISABLED clears the kept problem, so the
    // opposite order could wipe out the reason just shown.
    if (capture.status)
        on_audio_capture_status(*capture.status);
    if (capture.problem)
        on_audio_capture_problem(*capture.problem);
    connect(&prefs(), &Prefs::changed, this,
            [this](const PrefsOption &option) { on_prefs_change(option); });
    update_ui_by_prefs();
    // Must follow the source_changed connection above, through which sources reach the list.
    app.controller().emit_current_sources();
}

MainWindow::~MainWindow() = default;

void MainWindow::append_audio_player() {
    AudioPlayer *player = app.windows().player();
    if (!player)
        return;
    // The index is -1 when the player is not in this layout. A repeated call therefore shows it
    // again without adding it twice.
    if (ui->player_container->indexOf(player) < 0)
        ui->player_container->addWidget(player);
    player->show();
    player->on_show();
    ui->refresh_tab_order();
}

// False as well while the whole window is hidden, so this tells whether the player is on screen,
// not whether the preference is on.
bool MainWindow::is_player_show() const {
    return ui->player_container_frame->isVisible();
}

void MainWindow::update_ui_by_prefs() {
    const bool show_player = prefs().get_bool(PrefsKey::SHOW_PLAYER);
    if (show_player) {
        // The player has to be installed first, as append_audio_player does nothing without one.
        app.windows().install_audio_player();
        append_audio_player();
    } else {
        app.windows().destroy_audio_player();
    }
    ui->player_container_frame->setVisible(show_player);
}

void MainWindow::toggle_device_connect() {
    SocketManager &socket = app.socket_manager();
    if (socket.is_connected()) {
        socket.stop();
    } else {
        // The port is taken from the field at the start of a search. on_socket_status then locks
        // the field until the link is down again, so the number shown cannot drift from the one in
        // use.
        socket.port = ui->input_port->value();
        socket.connect_socket();
    }
}

void MainWindow::change_audio_mode(QAction *action, bool checked) {
    // The action that goes off reports a toggle too; only the one that goes on picks the mode.
    if (!checked)
        return;
    const auto mode = BaseAudioController::Mode(action->property(MODE_PROPERTY).toInt());
    app.controller().set_mode(mode);
}

void MainWindow::on_audio_source_changed(const AudioSource &source, AudioSource::Action action) {
    if (action == AudioSource::REMOVED)
        ui->remove_source_widget(source);
    else
        add_source(source);
}

void MainWindow::add_source(const AudioSource &source) {
    // Rows are told apart by the source's name. A known name updates its row in place, which is
    // why the caller need only single out REMOVED.
    if (AudioSourceItem *item = ui->find_source_item(source.name)) {
        item->set_source(source);
        return;
    }
    ui->add_source_widget(new AudioSourceItem(source, app.controller()));
}

void MainWindow::on_prefs_change(const PrefsOption &option) {
    if (option.key == PrefsKey::SHOW_PLAYER)
        update_ui_by_prefs();
}

// A problem and the DISABLED status of the same run may come in either order, and the card ends up
// reading "Not running" both times. A following CONNECTING clears the problem and shows its own
// text.
void MainWindow::on_audio_capture_status(AudioCaptureStatus status) {
    _capture_status = status;
    // A new run leaves the last one's problem behind; its end keeps it.
    if (status != AudioCaptureStatus::DISABLED)
        _capture_problem.reset();
    _show_capture_state();
}

void MainWindow::on_audio_capture_problem(const CaptureProblem &problem) {
    _capture_problem = problem;
    _show_capture_state();
}

void MainWindow::_show_capture_state() {
    ui->show_capture_problem(_capture_problem ? capture_problem_text(*_capture_problem)
                                              : QString());
    if (_capture_problem) {
        ui->audio_capture_status->setText(tr("Not running"));
        return;
    }
    // Nothing announced yet: the label keeps the text it has.
    if (!_capture_status)
        return;
    switch (*_capture_status) {
    case AudioCaptureStatus::CONNECTING:
        ui->audio_capture_status->setText(tr("Connecting..."));
        break;
    case AudioCaptureStatus::ENABLED:
        ui->audio_capture_status->setText(tr("Enabled"));
        break;
    case AudioCaptureStatus::DISABLED:
        ui->audio_capture_status->setText(tr("Disabled"));
        break;
    }
}

QString MainWindow::capture_problem_text(const CaptureProblem &problem) {
    // A sentence of its own, translated once and added to most of the texts below. It is left out
    // where connecting again is not the advice: a missing program without a package, and FAILED.
    const QString again = tr("Then connect the phone again.");
    switch (problem.kind) {
    case CaptureProblem::NOT_INSTALLED:
        // Without a package name there is nothing to tell the user to install, so the advice is to
        // reinstall the app.
        if (problem.package.isEmpty())
            return tr("%1 is missing or cannot be run, so no spectrum is captured. Reinstall "
                      "Tavelorium Connect.")
                .arg(problem.program);
        return tr("%1 is not installed, so no spectrum is captured. Install the package "
                  "“%2”.")
                   .arg(problem.program, problem.package) +
               u' ' + again;
    case CaptureProblem::NO_SOUND_SERVER:
        return tr("%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the "
                  "sound server, or log in to a desktop session with sound.")
                   .arg(problem.program) +
               u' ' + again;
    case CaptureProblem::NO_PLAYBACK_DEVICE:
        return tr("%1 found no playback device to listen to. Connect speakers or headphones, or "
                  "turn on a playback device in the sound settings.")
                   .arg(problem.program) +
               u' ' + again;
    case CaptureProblem::NO_FRAMES:
        return tr("%1 started but sent no sound levels, so it was stopped.").arg(problem.program) +
               u' ' + again;
    // The exit status picks the wording: none means that only the data stopped, a negative one is
    // an abnormal end, and zero or more is the program's own status. Outside Windows, -11 reads as
    // signal 11. On Windows the number is shown as unsigned 32-bit hex padded to eight digits, so
    // -1073741819 becomes 0xc0000005.
    case CaptureProblem::ENDED: {
        QString text;
        if (!problem.exit_status)
            text = tr("%1 stopped sending sound levels.").arg(problem.program);
#ifdef Q_OS_WIN
        else if (*problem.exit_status < 0)
            text = tr("%1 crashed (exception 0x%2).")
                       .arg(problem.program)
                       .arg(quint32(*problem.exit_status), 8, 16, QLatin1Char('0'));
#else
        else if (*problem.exit_status < 0)
            text = tr("%1 was ended by signal %2.").arg(problem.program).arg(-*problem.exit_status);
#endif
        else
            text = tr("%1 ended with exit status %2.").arg(problem.program).arg(*problem.exit_status);
        // The program's own words are added after the placeholders above are filled in, so a "%2"
        // among them stays as it is.
        if (!problem.said.isEmpty())
            text += u' ' + tr("It said: “%1”").arg(problem.said);
        return text + u' ' + again;
    }
    // Leaves the switch for the return below, which passes on the detail as it came.
    case CaptureProblem::FAILED:
        break;
    }
    return tr("The spectrum capture could not start: %1").arg(problem.detail);
}

void MainWindow::_show_socket_status() {
    // The live handler does the work, so it must bear being called again with a status it has
    // already shown.
    const auto [status, message] = app.socket_manager().get_status_with_message();
    on_socket_status(status, message);
}

void MainWindow::on_socket_status(SocketManager::Status status, const QString &message) {
    // Back to the plain look first. The cases below set bold or show the error where they need it,
    // so neither is left over from the previous status.
    ui->socket_status_value->setStyleSheet(QStringLiteral("font-weight: 400;"));
    ui->socket_error_message->hide();
    // The hint waits for a search that goes on without a phone, and goes
    // once a phone answers or the search ends.
    if (status == SocketManager::BROADCAST_CONNECTED) {
        // A repeated search status, as after a language change, must not start the wait over: with
        // a delay of 30 seconds, a repeat at 20 still brings the hint at 30, not at 50. isHidden
        // asks about the label itself, whereas isVisible would also be false while the window is
        // hidden.
        if (!_search_hint_timer.isActive() && ui->socket_search_hint->isHidden())
            _search_hint_timer.start();
    } else {
        _search_hint_timer.stop();
        ui->socket_search_hint->hide();
    }
    const QString bold = QStringLiteral("font-weight: 600;");
    switch (status) {
    case SocketManager::DIRECT_CONNECTED:
        ui->socket_status_spinner->toggle(false);
        ui->connect_device_btn->setText(tr("Disconnect device"));
        ui->set_device_btn_style(QStringLiteral("cancel"));
        ui->socket_device_value->setText(app.socket_manager().client_ip());
        ui->socket_status_value->setText(tr("Connected"));
        ui->socket_status_value->setStyleSheet(bold);
        ui->input_port->setEnabled(false);
        break;
    case SocketManager::BROADCAST_CONNECTED:
        ui->socket_status_spinner->toggle(true);
        ui->connect_device_btn->setText(tr("Cancel connecting"));
        ui->set_device_btn_style(QStringLiteral("cancel"));
        ui->socket_status_value->setText(tr("Searching for device..."));
        ui->socket_status_value->setStyleSheet(bold);
        ui->input_port->setEnabled(false);
        break;
    // A step between search and link: the spinner, the locked port and the button's look stay as
    // the search left them. The message fills the device field here, while under DISCONNECTED it
    // is the error to show; the other two cases ignore it.
    case SocketManager::DEVICE_PAIRED:
        ui->connect_device_btn->setText(tr("Device found. Just a few more seconds…"));
        ui->socket_device_value->setText(message);
        break;
    case SocketManager::DISCONNECTED:
        ui->socket_status_spinner->toggle(false);
        ui->connect_device_btn->setText(tr("Connect device"));
        ui->set_device_btn_style();
        ui->socket_device_value->setText(tr("No device connected"));
        ui->socket_status_value->setText(tr("Disconnected"));
        ui->input_port->setEnabled(true);
        if (!message.isEmpty()) {
            ui->socket_error_message->setText(message);
            ui->socket_error_message->show();
        }
        break;
    }
}

void MainWindow::on_port_change(int value) {
    // Only stores the number; the socket manager gets it from the field in toggle_device_connect.
    prefs().set(PrefsKey::SOCKET_PORT, QString::number(value));
}

void MainWindow::on_phone_address_change(const QString &text) {
    // Trimmed before the check, so blanks pasted around an address do no harm and a field of
    // blanks counts as empty. While the text is not usable, the address stored last stays.
    const QString address = text.trimmed();
    const bool usable =
        address.isEmpty() || SocketManager::phone_address_from_text(address).has_value();
    ui->mark_phone_address_invalid(!usable);
    if (usable)
        prefs().set(PrefsKey::PHONE_ADDRESS, address);
}

void MainWindow::set_search_hint_delay(std::chrono::milliseconds delay) {
    // QTimer starts a running wait over when its interval changes, so a search already under way
    // gets the full new delay from this moment.
    _search_hint_timer.setInterval(delay);
}

void MainWindow::_show_search_hint() {
    // Written each time the hint is shown, because the port in it can differ from one search to
    // the next.
    ui->socket_search_hint->setText(
        tr("No phone has answered yet. Check that the phone is on the same network as this "
           "computer (not a guest network, without a VPN between them) and that a firewall "
           "lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone's "
           "address above.")
            .arg(app.socket_manager().port.load()));
    ui->socket_search_hint->show();
}

// The dialogs belong to this window: the desktop keeps them over it and
// centred on it (on X11 their transient-for is this window, not Qt's hidden
// leader; a tiling compositor floats them).
void MainWindow::open_settings() {
    // exec returns only when the dialog is closed, so it can live on the stack. Its nested event
    // loop keeps delivering signals, so the handlers of this window go on running meanwhile.
    MainSettingsDialog dialog(this);
    dialog.exec();
}

void MainWindow::open_licence_dialog() {
    const std::optional<QString> html = LicenceDialog::read_legal_text();
    if (!html)
        return;
    LicenceDialog dialog(*html, this);
    dialog.exec();
}

void MainWindow::open_about_dialog() {
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::open_help_web() {
    QDesktopServices::openUrl(QUrl(web_links::help_url()));
}

void MainWindow::retranslateUi() {
    ui->retranslateUi(this);
    // Comes after the fixed texts, since these depend on the current state. The hint is written
    // again only if it is up, because _show_search_hint would otherwise bring it out before its
    // time.
    _show_socket_status();
    if (!ui->socket_search_hint->isHidden())
        _show_search_hint();
    _show_capture_state();
}

void MainWindow::showEvent(QShowEvent *event) {
    // Qt marks the children visible before it sends the show event, so the frame already counts as
    // shown here.
    if (is_player_show()) {
        if (AudioPlayer *player = app.windows().player())
            player->on_show();
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // The size is stored at closing rather than at each resize, and as text, which the constructor
    // reads back as numbers.
    prefs().set(PrefsKey::MAIN_WIDTH, QString::number(width()));
    prefs().set(PrefsKey::MAIN_HEIGHT, QString::number(height()));
    QMainWindow::closeEvent(event);
}
