#include "app/app.h"

#include "app/app_log.h"
#include "app/exit_signals.h"
#include "link/datagram.h"
#include "link/link_log.h"
#include "player/audio_player.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/app_font.h"
#include "shell/icon_manager.h"
#include "shell/locale_manager.h"
#include "shell/style_sheet.h"
#include "shell/theme_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>

#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<QApplication> make_application(int &argc, char **argv) {
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

TaveloriumApp::TaveloriumApp(int &argc, char **argv)
    : _owned_app(make_application(argc, argv)), _context(std::make_unique<QObject>()) {
    app =
        _owned_app ? _owned_app.get() : qobject_cast<QApplication *>(QCoreApplication::instance());

    QCoreApplication::setApplicationName(QString::fromLatin1(APP_DISPLAY_NAME));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavelorium"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(TAV_ORG_DOMAIN));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAV_DESKTOP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAV_VERSION));

    QApplication::setStyle(QStringLiteral("fusion"));
    const QString window_icon = QDir(ASSETS_DIR()).filePath(QStringLiteral("icons/logo_64.png"));
    if (QFileInfo::exists(window_icon))
        QApplication::setWindowIcon(QIcon(window_icon));
    QObject::connect(app, &QCoreApplication::aboutToQuit, _context.get(),
                     [this] { on_app_exit(); });

    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);

    QApplication::setFont(application_font(QApplication::font()));

    QObject::connect(&theme_manager(), &ThemeManager::changed, _context.get(),
                     [this](bool dark) { set_theme(dark); });
    theme_manager().trigger();
    // Before the link starts: its first error may be shown at once.
    locale_manager().load_lang();

    // A logout, Ctrl+C or `kill` ends the loop like the Exit entry. The link
    // and the capture stop at once: a session that is ending may not give the
    // loop another turn.
    _exit_signals = std::make_unique<ExitSignals>();
    QObject::connect(_exit_signals.get(), &ExitSignals::requested, _context.get(), [this] {
        on_app_exit();
        quit();
    });

    // Before any service event can ask where the player is; it makes no
    // window until asked.
    _windows = std::make_unique<WindowDirector>(*this);

    socket = std::make_unique<SocketManager>(
        [this](int type, const QByteArray &payload) { return on_socket_command(type, payload); });
    socket->port = prefs().get_int(PrefsKey::SOCKET_PORT);
    apply_phone_address();
    QObject::connect(&prefs(), &Prefs::changed, _context.get(), [this](const PrefsOption &option) {
        if (option.key == PrefsKey::PHONE_ADDRESS)
            apply_phone_address();
    });
    QObject::connect(socket.get(), &SocketManager::status_signal, _context.get(),
                     [this](SocketManager::Status status, const QString &message) {
                         on_socket_status(status, message);
                     });

    audio_capture = std::make_unique<AudioCapture>();
    // Frames go out straight from the capture's reader thread (the link sends
    // from any thread): a detour through the event loop would wake the GUI
    // thread 30 times a second and add its delays to every frame.
    QObject::connect(
        audio_capture.get(), &BaseAudioCapture::data_signal, _context.get(),
        [this](const SpectrumFrame &frame) { on_audio_capture_data(frame); }, Qt::DirectConnection);

    try {
        audio_controller = make_application_audio_controller(prefs());
    } catch (const MediaBusError &e) {
        // Nothing is running yet that would need stopping.
        std::fprintf(stderr, "Cannot watch media players on the session bus: %s\n", e.what());
        std::fflush(stderr);
        std::_Exit(1);
    }
    QObject::connect(audio_controller.get(), &AudioController::meta_changed, _context.get(),
                     [this](const OptionalAudioMeta &meta) { on_get_audio_meta(meta); });
    // The start does not wait for the bus: one that fails ends the app once
    // the event loop runs, the same way.
    QObject::connect(audio_controller.get(), &AudioController::unavailable, _context.get(),
                     [this](const QString &reason) {
                         std::fprintf(stderr,
                                      "Cannot watch media players on the session bus: %s\n",
                                      reason.toLocal8Bit().constData());
                         std::fflush(stderr);
                         on_app_exit();
                         QCoreApplication::exit(1);
                     });
    audio_controller->start();

    if (prefs().get_bool(PrefsKey::AUTO_SOCKET_CONNECT))
        socket->connect_socket();
}

TaveloriumApp::~TaveloriumApp() {
    on_app_exit();
    // The windows go before the controller the player commands, and before
    // the Qt application.
    _windows.reset();
}

int TaveloriumApp::run(Start start, bool tray_available, const std::function<void()> &then) {
    open_start_windows(start, tray_available);
    if (then)
        then();
    return QApplication::exec();
}

void TaveloriumApp::open_start_windows(Start start, bool tray_available) {
    if (start == Start::background)
        socket->connect_socket();
    _windows->open_start_windows(start, tray_available);
}

void TaveloriumApp::quit() {
    QCoreApplication::quit();
}

void TaveloriumApp::activate() {
    qCInfo(lcApp) << "activation requested";
    _windows->activate();
}

void TaveloriumApp::set_theme(bool dark) {
    const QString styles = QDir(ASSETS_DIR()).filePath(QStringLiteral("styles"));
    const std::optional<QString> sheet = compose_style_sheet(styles, dark);
    if (!sheet) {
        qCWarning(lcApp) << "style sheets missing in" << styles;
        return;
    }
    icon_manager().set_dark_theme(dark);
    app->setStyleSheet(*sheet);
}

void TaveloriumApp::apply_phone_address() {
    // A search under way calls the new address from its next round on.
    const QString text = prefs().get(PrefsKey::PHONE_ADDRESS).value_or(QString());
    socket->phone_address = SocketManager::phone_address_from_text(text).value_or(0);
}

bool TaveloriumApp::on_socket_command(int type, const QByteArray &payload) {
    // Runs on the link's listener thread; its result decides the PONG.
    qCInfo(lcApp) << "command" << type << payload.toHex();
    switch (type) {
    // The PONG says the command arrived, not that the player obeyed: a
    // player's refusal is logged by the controller.
    case SocketManager::COMMAND_PLAY:
        audio_controller->exec_command(AudioCommand::PLAY_PAUSE);
        return true;
    case SocketManager::COMMAND_NEXT:
        audio_controller->exec_command(AudioCommand::NEXT_SONG);
        return true;
    case SocketManager::COMMAND_PREV:
        audio_controller->exec_command(AudioCommand::PREV_SONG);
        return true;
    case SocketManager::COMMAND_HI:
        audio_controller->trigger_data_signal();
        return true;
    case SocketManager::SET_SOURCE_TYPE: {
        const std::optional<quint16> value = datagram::read_u16(payload, 0);
        if (!value)
            return false;
        if (*value == 2)
            audio_capture->start();
        else if (*value == 3)
            audio_capture->stop();
        return true;
    }
    default:
        return true;
    }
}

void TaveloriumApp::on_socket_status(SocketManager::Status status, const QString &message) {
    qCInfo(lcLink).noquote() << "status" << int(status) << message;
    if (status == SocketManager::DISCONNECTED)
        audio_capture->stop();
    if (status == SocketManager::DIRECT_CONNECTED) {
        audio_capture->start();
        // The phone has just (re)paired: it gets the current record at once.
        // A player that vanishes meanwhile only costs this one record.
        try {
            audio_controller->trigger_data_signal();
        } catch (const std::exception &e) {
            qCWarning(lcApp) << "could not re-send the now-playing record:" << e.what();
        }
    }
}

void TaveloriumApp::on_audio_capture_data(const SpectrumFrame &frame) {
    if (frame.is_silence())
        socket->send_typed(SocketManager::VISUALIZER_ZERO);
    else
        socket->send_typed(SocketManager::VISUALIZER, frame.levels());
}

void TaveloriumApp::on_get_audio_meta(const OptionalAudioMeta &meta) {
    if (meta) {
        if (has_text(meta->cover_file))
            socket->send_cover_file(*meta->cover_file);
        // A record too large for one datagram goes out with a shorter title and
        // artist, and without its cover address when even that is too long.
        const QStringList texts{meta->song.value_or(QString()), meta->artist.value_or(QString())};
        const QStringList whole{meta->cover_url.value_or(QString())};
        socket->send_record(
            SocketManager::META, texts,
            [record = *meta](const QStringList &cut) {
                AudioMeta fitted = record;
                if (fitted.song)
                    fitted.song = cut[0];
                if (fitted.artist)
                    fitted.artist = cut[1];
                if (fitted.cover_url)
                    fitted.cover_url = cut[2];
                return fitted.to_bytes();
            },
            whole);
    }
    // Every record went to the phone; the window needs only the newest.
    if (AudioPlayer *player = _windows->player_on_screen())
        player->post_meta(meta);
}

void TaveloriumApp::on_app_exit() {
    if (_exited)
        return;
    _exited = true;
    // The capture first: its frames have nowhere to go once the link is down.
    if (audio_capture)
        audio_capture->stop();
    if (socket)
        socket->stop();
}
