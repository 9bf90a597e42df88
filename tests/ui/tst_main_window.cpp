// The main window on the offscreen platform, with the real link, capture and
// controller classes behind it: the device panel for every link state, the
// port box, the sources list and its height, the switching mode, the player
// column, retranslation and the remembered size.

#include "fake_gui_application.h"
#include "player/audio_player.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/icon_manager.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell_support.h"
#include "ui/audio_source_item.h"
#include "ui/main_window.h"
#include "widgets/qt_group.h"
#include "widgets/qt_spinner_dots.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// Shows a real MainWindow on a FakeGuiApplication and reads its widgets back after link notices,
// controller notices, preference changes, keys and clicks. init makes a new application and window
// for each row, and cleanup destroys the window before the application it refers to. The
// preferences, the language and the style sheet belong to the process, so tests that change the
// language or the look put it back, mostly with scope guards. Panel is a snapshot of the device
// panel that link-state rows compare field by field, and list_shape does the same for the order of
// the sources list.
struct Panel {
    bool spinner;
    QString button;
    QString klass;
    QString device;
    QString status;
    bool bold;
    bool port_enabled;
    QString error; // empty: hidden
};

// The values stand in the order of Panel's members, so a new member needs its value at the same
// place here. Bold is read from the weight 600 in the label's own style sheet. isVisible is false
// for a child of a hidden window, so an error text is reported only while the window is shown.
Panel panel(const MainWindowUi &ui) {
    return {ui.socket_status_spinner->is_running(),
            ui.connect_device_btn->text(),
            ui.connect_device_btn->property("class").toString(),
            ui.socket_device_value->text(),
            ui.socket_status_value->text(),
            ui.socket_status_value->styleSheet().contains(QStringLiteral("600")),
            ui.input_port->isEnabled(),
            ui.socket_error_message->isVisible() ? ui.socket_error_message->text() : QString()};
}

// The list's layout as a string: P placeholder, R row, D divider.
QString list_shape(const MainWindowUi &ui) {
    QString shape;
    // Counts hidden widgets too, so P stays in front when rows have replaced the placeholder:
    // three rows give PRDRDR. A layout item without a widget, such as a spacer, ends up as '?',
    // which no expected shape contains.
    for (int i = 0; i < ui.sources_frame_layout->count(); ++i) {
        QWidget *w = ui.sources_frame_layout->itemAt(i)->widget();
        if (w == ui.source_placeholder)
            shape += u'P';
        else if (qobject_cast<AudioSourceItem *>(w))
            shape += u'R';
        else if (w && w->property("class").toString() == QStringLiteral("divider"))
            shape += u'D';
        else
            shape += u'?';
    }
    return shape;
}

// source("vlc") can be found as "vlc" and is shown as "VLC", so a test can tell the name a row is
// looked up by from the text on it.
AudioSource source(const QString &name, bool active = false, bool disallowed = false) {
    return {name, name.toUpper(), active, disallowed};
}

// grab paints the widget with its current style into a picture, so colours can be read on the
// offscreen platform. The point counts in picture pixels, which match widget coordinates at a
// pixel ratio of 1.
QColor pixel(QWidget *widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// Green may differ from red and from blue by at most 15 each, so (100, 110, 120) is greyish and
// (200, 60, 40) is not.
bool is_greyish(const QColor &c) {
    return qAbs(c.red() - c.green()) < 16 && qAbs(c.green() - c.blue()) < 16;
}

// The blank at the end is part of the property text, and the comparisons are exact.
const QString DEFAULT_CLASS = QStringLiteral("main-button ");
const QString CANCEL_CLASS = QStringLiteral("main-button main-button_cancel");

} // namespace

// Lets the enum travel in a QVariant, which the data columns and the spied signal arguments need.
// The macro has to stand outside any namespace, so the unnamed one is closed before it and opened
// again after it.
Q_DECLARE_METATYPE(SocketManager::Status)

namespace {

// The defaults describe a program with a known package and no further report. A missing exit
// status is kept apart from status 0 by the empty optional.
CaptureProblem problem(CaptureProblem::Kind kind, const QString &package = QStringLiteral("cava"),
                       std::optional<int> exit_status = std::nullopt, const QString &said = {},
                       const QString &detail = {}) {
    CaptureProblem p;
    p.kind = kind;
    p.program = QStringLiteral("cava");
    p.package = package;
    p.exit_status = exit_status;
    p.said = said;
    p.detail = detail;
    return p;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<wintest::WindowFixture> _fixture;
    // Declared before the window, so that the window is also destroyed first when the members go
    // in reverse order.
    std::unique_ptr<FakeGuiApplication> _app;
    std::unique_ptr<MainWindow> _window;

    // Valid only between init and cleanup, as there is no window outside them.
    MainWindowUi &ui() { return *_window->ui; }

private Q_SLOTS:
    void initTestCase() {
        _fixture = std::make_unique<wintest::WindowFixture>();
        QVERIFY(_fixture->config_ok());
        register_resources();
    }

    void init() {
        _app = std::make_unique<FakeGuiApplication>(prefs());
        _window = std::make_unique<MainWindow>(*_app);
        _window->show();
        // Focus, clicks and isVisible need a window that is really shown, so no test starts before
        // the platform reports it as exposed.
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    // Called after a failed row as well, so a broken test leaves no window or application to the
    // next one.
    void cleanup() {
        _window.reset();
        _app.reset();
    }

    void starts_disconnected() {
        const Panel p = panel(ui());
        QCOMPARE(p.button, QStringLiteral("Connect device"));
        QCOMPARE(p.klass, DEFAULT_CLASS);
        QCOMPARE(p.status, QStringLiteral("Disconnected"));
        QVERIFY(p.port_enabled);
        QVERIFY(!p.spinner);
        // Nothing has been typed yet, so the box and the link must agree on the port from the
        // start.
        QCOMPARE(ui().input_port->value(), _app->socket.port.load());
        // The size of a window when none is remembered. size_is_remembered stores zeros at its
        // end, so its own size does not turn up in later windows.
        QCOMPARE(_window->size(), QSize(920, 680));
        QCOMPARE(_window->windowTitle(), QStringLiteral("Tavelorium Connect"));
    }

    // Each row names the state to come from as well as the one to reach, because a notice may
    // change only a part of the panel and leave the rest to the state before it.
    void link_states_data() {
        QTest::addColumn<SocketManager::Status>("before");
        QTest::addColumn<SocketManager::Status>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("status_text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("port_enabled");
        QTest::addColumn<QString>("error");

        const QString none = QStringLiteral("No device connected");
        QTest::newRow("searching")
            << SocketManager::DISCONNECTED << SocketManager::BROADCAST_CONNECTED << QString()
            << true << "Cancel connecting" << CANCEL_CLASS << none << "Searching for device..."
            << true << false << QString();
        // Paired keeps the spinner, look, status text and port box as they were.
        QTest::newRow("paired after searching")
            << SocketManager::BROADCAST_CONNECTED << SocketManager::DEVICE_PAIRED << "10.0.0.7"
            << true << "Device found. Just a few more seconds…" << CANCEL_CLASS << "10.0.0.7"
            << "Searching for device..." << false << false << QString();
        QTest::newRow("connected")
            << SocketManager::DEVICE_PAIRED << SocketManager::DIRECT_CONNECTED << QString() << false
            << "Disconnect device" << CANCEL_CLASS << QString() << "Connected" << true << false
            << QString();
        QTest::newRow("disconnected")
            << SocketManager::DIRECT_CONNECTED << SocketManager::DISCONNECTED << QString() << false
            << "Connect device" << DEFAULT_CLASS << none << "Disconnected" << false << true
            << QString();
        QTest::newRow("failure shows its message")
            << SocketManager::BROADCAST_CONNECTED << SocketManager::DISCONNECTED << "Address in use"
            << false << "Connect device" << DEFAULT_CLASS << none << "Disconnected" << false << true
            << "Address in use";
    }

    void link_states() {
        QFETCH(SocketManager::Status, before);
        QFETCH(SocketManager::Status, status);
        QFETCH(QString, message);
        QFETCH(QString, device);

        // The earlier state gets an address as its message, so that any leftover shows. In the
        // searching row, DISCONNECTED with this text puts it up as an error, and the search must
        // take it away. In the disconnected row the device label must return to "No device
        // connected".
        _window->on_socket_status(before, QStringLiteral("10.0.0.7"));
        _window->on_socket_status(status, message);
        const Panel p = panel(ui());
        QTEST(p.spinner, "spinner");
        QTEST(p.button, "button");
        QTEST(p.klass, "klass");
        // Connected shows the link's own idea of the peer.
        QCOMPARE(p.device,
                 status == SocketManager::DIRECT_CONNECTED ? _app->socket.client_ip() : device);
        QTEST(p.status, "status_text");
        QTEST(p.bold, "bold");
        QTEST(p.port_enabled, "port_enabled");
        QTEST(p.error, "error");
    }

    // The real link on a machine with no network: the search starts on the
    // port in the box, fails, and the failure is shown; the labels change
    // only through the link's notices.
    void connect_button_drives_the_link() {
        // Typing alone does not move the link's port, as
        // port_box_writes_the_preference_not_the_link shows. The click below hands it over before
        // the search starts.
        ui().input_port->setValue(50123);
        QSignalSpy states(&_app->socket, &SocketManager::status_signal);
        QTest::mouseClick(ui().connect_device_btn, Qt::LeftButton);
        QCOMPARE(_app->socket.port.load(), 50123);
        // The notices arrive through the event loop, so the test polls. The count is a lower
        // bound, because the failure may follow before the first look, and the first entry is then
        // still the search.
        QTRY_VERIFY(states.count() >= 1);
        QCOMPARE(states.first().first().value<SocketManager::Status>(),
                 SocketManager::BROADCAST_CONNECTED);
        QTRY_VERIFY(!_app->socket.is_connected());
        QTRY_VERIFY(ui().socket_error_message->isVisible());
        QVERIFY(!ui().socket_error_message->text().isEmpty());
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Connect device"));
        QVERIFY(ui().input_port->isEnabled());
        // Ends the link's work while its owner is still alive, before cleanup destroys the
        // application.
        _app->socket.stop();
    }

    // A port that another program holds: the real link on this machine says
    // so in the window, with the way out, instead of the system's words.
    void port_taken_is_explained() {
        QUdpSocket holder;
        // Port 0 lets the system choose a free one. DontShareAddress makes a second bind to it
        // fail, and the socket holds the port until the end of the function.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        const int taken = holder.localPort();
        // The box passes the taken port to the link at the click, so the number in the message can
        // be compared with the one the holder got.
        ui().input_port->setValue(taken);
        QTest::mouseClick(ui().connect_device_btn, Qt::LeftButton);
        QTRY_VERIFY(ui().socket_error_message->isVisible());
        const QString shown = ui().socket_error_message->text();
        QVERIFY2(shown.startsWith(
                     QStringLiteral("Port %1 is taken by another program.").arg(taken)),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Choose another port in the main window")),
                 qPrintable(shown));
        // The raw wording of the system must not reach the user next to the explanation.
        QVERIFY(!shown.contains(QStringLiteral("Errno")));
        QCOMPARE(ui().socket_status_value->text(), QStringLiteral("Disconnected"));
        QVERIFY(ui().input_port->isEnabled());
    }

    // The app started in the background with the port taken and cava
    // missing: the window made later, and again after a language change,
    // still says why neither runs.
    void reasons_announced_before_the_window_are_shown() {
        _window.reset();
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        _app->socket.port = holder.localPort();
        _app->socket.connect_socket();
        QTRY_VERIFY(!_app->socket.get_status_with_message().second.isEmpty());
        Q_EMIT _app->capture_.status_signal(AudioCaptureStatus::DISABLED);
        Q_EMIT _app->capture_.problem_signal(problem(CaptureProblem::NOT_INSTALLED));

        _window = std::make_unique<MainWindow>(*_app);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        const QString taken = QStringLiteral("Port %1 is taken").arg(holder.localPort());
        QVERIFY(ui().socket_error_message->isVisible());
        QVERIFY2(ui().socket_error_message->text().startsWith(taken),
                 qPrintable(ui().socket_error_message->text()));
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Not running"));
        QVERIFY(ui().capture_problem->isVisible());

        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        locale_manager().load_lang();
        QVERIFY(ui().socket_error_message->isVisible());
        QVERIFY(ui().socket_error_message->text().startsWith(taken));
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Läuft nicht"));
        QVERIFY(ui().capture_problem->isVisible());
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));
        locale_manager().load_lang();
    }

    // After a while without a phone, the window says what to check, with the
    // port; a phone that answers, or the end of the search, takes it away.
    void search_hint_after_a_while() {
        // Set on the link and not typed into the box, so the hint has to name the port that the
        // search really uses.
        _app->socket.port = 50321;
        // Shortened to 150 milliseconds. The waits of 300 below are twice that, long enough for a
        // timer that was wrongly left running to show the hint.
        _window->set_search_hint_delay(std::chrono::milliseconds(150));
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED);
        QVERIFY(ui().socket_search_hint->isHidden());
        QTRY_VERIFY(ui().socket_search_hint->isVisible());
        const QString hint = ui().socket_search_hint->text();
        QVERIFY2(hint.contains(QStringLiteral("same network")), qPrintable(hint));
        QVERIFY2(hint.contains(QStringLiteral("UDP port 50321")), qPrintable(hint));
        QVERIFY2(hint.contains(QStringLiteral("address")), qPrintable(hint));
        // The search's notices that follow (a retranslation, say) keep it.
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED);
        QVERIFY(ui().socket_search_hint->isVisible());

        _window->on_socket_status(SocketManager::DEVICE_PAIRED, QStringLiteral("10.0.0.7"));
        QVERIFY(ui().socket_search_hint->isHidden());
        // Pairing has hidden the hint; this step and the wait check that the finished search does
        // not bring it back.
        _window->on_socket_status(SocketManager::DIRECT_CONNECTED);
        QTest::qWait(300);
        QVERIFY(ui().socket_search_hint->isHidden());

        // A new search waits its own while; a stopped one never shows it.
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED);
        QTRY_VERIFY(ui().socket_search_hint->isVisible());
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED);
        _window->on_socket_status(SocketManager::DISCONNECTED);
        QVERIFY(ui().socket_search_hint->isHidden());
        // Unlike the search before, this one ends while the hint is still pending, so the stop has
        // to cancel the timer and not just hide a label.
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED);
        _window->on_socket_status(SocketManager::DISCONNECTED);
        QTest::qWait(300);
        QVERIFY(ui().socket_search_hint->isHidden());
    }

    void phone_address_field_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<QString>("stored");
        QTest::newRow("an address") << "192.168.1.20" << false << "192.168.1.20";
        QTest::newRow("blanks around") << " 10.0.0.9 " << false << "10.0.0.9";
        QTest::newRow("erased") << "" << false << "";
        // Half typed, or no phone's: marked, and the stored one kept.
        QTest::newRow("half typed") << "192.168.1." << true << "10.1.1.1";
        // Complete and well formed, yet refused: a correct format is not enough, since this
        // address always means the machine itself.
        QTest::newRow("loopback") << "127.0.0.1" << true << "10.1.1.1";
        QTest::newRow("a name") << "phone" << true << "10.1.1.1";
    }
    void phone_address_field() {
        QFETCH(QString, typed);
        prefs().set(PrefsKey::PHONE_ADDRESS, QStringLiteral("10.1.1.1"));
        // A second window, because the one from init was built before the address was stored and
        // the field is expected to show it from the start.
        MainWindow window(*_app);
        QCOMPARE(window.ui->input_phone_address->text(), QStringLiteral("10.1.1.1"));
        // Typed over the whole field, as a user would, or erased.
        window.ui->input_phone_address->selectAll();
        // Typing an empty text would send no key at all, so the erased row presses Delete on the
        // selected text.
        if (typed.isEmpty())
            QTest::keyClick(window.ui->input_phone_address, Qt::Key_Delete);
        else
            QTest::keyClicks(window.ui->input_phone_address, typed);
        QTEST(window.ui->input_phone_address->property("invalid").toBool(), "invalid");
        // "(none)" keeps a preference that is not stored apart from an empty one; the erased row
        // expects it to be stored as empty.
        QTEST(prefs().get_raw(PrefsKey::PHONE_ADDRESS).value_or(QStringLiteral("(none)")),
              "stored");
        prefs().set(PrefsKey::PHONE_ADDRESS, QString());
    }

    void capture_problems_data() {
        QTest::addColumn<CaptureProblem>("problem");
        QTest::addColumn<QString>("text");
        const QString again = QStringLiteral(" Then connect the phone again.");
        QTest::newRow("not installed")
            << problem(CaptureProblem::NOT_INSTALLED)
            << "cava is not installed, so no spectrum is captured. Install the package “cava”." +
                   again;
        QTest::newRow("not installed, no package")
            << problem(CaptureProblem::NOT_INSTALLED, QString())
            << "cava is missing or cannot be run, so no spectrum is captured. Reinstall "
               "Tavelorium Connect.";
        QTest::newRow("no sound server")
            << problem(CaptureProblem::NO_SOUND_SERVER)
            << "cava found no sound server (PulseAudio or PipeWire) to listen to. Start the sound "
               "server, or log in to a desktop session with sound." +
                   again;
        QTest::newRow("ended with a status")
            << problem(CaptureProblem::ENDED, QStringLiteral("cava"), 1, QStringLiteral("bad"))
            << "cava ended with exit status 1. It said: “bad”" + again;
        QTest::newRow("sent nothing")
            << problem(CaptureProblem::NO_FRAMES)
            << "cava started but sent no sound levels, so it was stopped." + again;
        QTest::newRow("no playback device")
            << problem(CaptureProblem::NO_PLAYBACK_DEVICE, QString())
            << "cava found no playback device to listen to. Connect speakers or headphones, or "
               "turn on a playback device in the sound settings." +
                   again;
#ifdef Q_OS_WIN
        QTest::newRow("crashed")
            << problem(CaptureProblem::ENDED, QStringLiteral("cava"), int(0xC0000005u))
            << "cava crashed (exception 0xc0000005)." + again;
#else
        QTest::newRow("ended by a signal")
            << problem(CaptureProblem::ENDED, QStringLiteral("cava"), -9)
            << "cava was ended by signal 9." + again;
#endif
        QTest::newRow("stopped sending")
            << problem(CaptureProblem::ENDED) << "cava stopped sending sound levels." + again;
        QTest::newRow("a step failed")
            << problem(CaptureProblem::FAILED, QStringLiteral("cava"), std::nullopt, QString(),
                       QStringLiteral("cannot open the pipe"))
            << QStringLiteral("The spectrum capture could not start: cannot open the pipe");
    }

    // The capture card says why the capture is not running, in place of the
    // state the run stopped in; the run's end keeps the reason, the next run
    // takes it away.
    void capture_problems() {
        // The fetched value hides the helper function of the same name within this test.
        QFETCH(CaptureProblem, problem);
        // The test sends the capture's own signals, so every kind of problem can be played without
        // starting the capture program.
        BaseAudioCapture &capture = _app->capture_;
        const int card = ui().capture_group->height();
        // The order of a run that fails at its start: it reports connecting first, and the problem
        // then has to replace that state on the card.
        Q_EMIT capture.status_signal(AudioCaptureStatus::CONNECTING);
        Q_EMIT capture.problem_signal(problem);
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Not running"));
        QVERIFY(ui().capture_problem->isVisible());
        QTEST(ui().capture_problem->text(), "text");
        // The card grows to hold it, whole.
        QTRY_VERIFY(ui().capture_group->height() >= card);
        // heightForWidth gives the height the wrapped text needs at the label's present width. A
        // lower label would cut off the last lines. The layout settles later through the event
        // loop, so both heights are polled.
        QTRY_VERIFY(ui().capture_problem->height() >=
                    ui().capture_problem->heightForWidth(ui().capture_problem->width()));

        Q_EMIT capture.status_signal(AudioCaptureStatus::DISABLED);
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Not running"));
        QVERIFY(ui().capture_problem->isVisible());

        Q_EMIT capture.status_signal(AudioCaptureStatus::CONNECTING);
        // Only the start of a new run clears the reason; the disabled state above had to leave it
        // standing.
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Connecting..."));
        QVERIFY(ui().capture_problem->isHidden());
        // The limit is back at the fixed height, so the card shrinks again once the long text is
        // gone.
        QCOMPARE(ui().capture_group->maximumHeight(), MainWindowUi::CAPTURE_GROUP_HEIGHT);
    }

    void port_steps_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("after_inc");
        QTest::addColumn<int>("after_dec");
        QTest::newRow("middle") << 49251 << true << 49252 << 49250;
        // 1024 and 65535 are the ends of the range. A step past an end leaves the value where it
        // is, and the opposite step still works.
        QTest::newRow("top") << 65535 << true << 65535 << 65534;
        QTest::newRow("bottom") << 1024 << true << 1025 << 1024;
        QTest::newRow("locked") << 49251 << false << 49251 << 49251;
    }

    void port_steps() {
        QFETCH(int, start);
        QFETCH(bool, enabled);
        ui().input_port->setValue(start);
        // The locked row still starts at 49251, because setValue also works on a disabled box;
        // only the user's steps are held back.
        ui().input_port->setEnabled(enabled);
        QTest::mouseClick(ui().btn_port_inc, Qt::LeftButton);
        QTEST(ui().input_port->value(), "after_inc");
        // Set again, so that the step down is measured from the start and not from the result of
        // the step up.
        ui().input_port->setValue(start);
        QTest::mouseClick(ui().btn_port_dec, Qt::LeftButton);
        QTEST(ui().input_port->value(), "after_dec");
        // A locked box shows its step buttons locked too.
        QCOMPARE(ui().btn_port_inc->isEnabled(), enabled);
        QCOMPARE(ui().btn_port_dec->isEnabled(), enabled);
    }

    // Tab runs as the window reads: the port row, the phone's address, the
    // connect button, the player column's title button, the player's
    // controls, the switching mode, then each row's radio button before its
    // Disallow button; nothing invisible in between, and round again.
    void tab_follows_the_layout_data() {
        QTest::addColumn<bool>("with_player");
        QTest::newRow("with the player") << true;
        QTest::newRow("without the player") << false;
    }

    void tab_follows_the_layout() {
        QFETCH(bool, with_player);
        // The first source is active, which makes its radio button the checked one of the group
        // and so the one where Tab stops.
        _window->add_source(source(QStringLiteral("first"), true));
        _window->add_source(source(QStringLiteral("second")));
        // Turns widgets into words, so a failure prints two readable sequences. A widget missing
        // from the table appears with its class name, which tells what got the focus unexpectedly.
        QHash<QWidget *, QString> names{{ui().input_port, "port"},
                                        {ui().btn_port_dec, "port -"},
                                        {ui().btn_port_inc, "port +"},
                                        {ui().input_phone_address, "phone address"},
                                        {ui().connect_device_btn, "connect"},
                                        {ui().btn_open_player, "mini player"},
                                        {ui().sources_menu_btn, "switching mode"}};
        for (const QString &row : {QStringLiteral("first"), QStringLiteral("second")}) {
            AudioSourceItem *item = ui().find_source_item(row);
            QVERIFY(item);
            names.insert(item->radio, row + " radio");
            names.insert(item->btn_disallow, row + " disallow");
        }
        // "port" stands at both ends of the full list: the first is where the focus starts, the
        // last proves that Tab has come round.
        QStringList expected{"port", "port -", "port +", "phone address", "connect",
                             "mini player"};
        if (with_player) {
            // Must be set before the next call, which takes no argument and so has to reach the
            // player through the application. The window owns the player from then on, and the
            // fake only keeps a guarded pointer to it.
            _app->player_ = new AudioPlayer(_app->controller());
            _window->append_audio_player();
            names.insert(_app->player_->ui.btn_prev, "previous");
            names.insert(_app->player_->ui.btn_toggle, "play");
            names.insert(_app->player_->ui.btn_next, "next");
            expected << "previous" << "play" << "next";
        }
        // The radio buttons are one group: Tab stops at its checked button
        // only, and the arrow keys move within the group.
        expected << "switching mode" << "first radio" << "first disallow" << "second disallow"
                 << "port";

        _window->activateWindow();
        // Keyboard focus needs an active window, and activation comes through the event loop, so
        // the test waits before it sets the focus.
        QTRY_VERIFY(_window->isActiveWindow());
        ui().input_port->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget *focus = QApplication::focusWidget();
            // The focus is noted before Tab is pressed, so the starting widget is the first entry
            // and the last key press is not recorded.
            seen << names.value(focus, focus ? QString::fromLatin1(focus->metaObject()->className())
                                             : QStringLiteral("nothing"));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(seen, expected);
    }

    // Enter and Space press the focused button; the close keys do what the
    // close button does, and Ctrl+Q quits.
    void keys_on_buttons_and_the_window() {
        _window->activateWindow();
        QTRY_VERIFY(_window->isActiveWindow());
        _app->calls.clear();
        ui().btn_open_player->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().btn_open_player, Qt::Key_Return);
        QTest::keyClick(ui().btn_open_player, Qt::Key_Enter);
        QTest::keyClick(ui().btn_open_player, Qt::Key_Space);
        QCOMPARE(_app->calls, (QStringList{"open_mini_player", "open_mini_player",
                                           "open_mini_player"}));
        QTest::keyClick(_window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(_app->calls.value(3, _app->calls.join(u',')), QStringLiteral("quit"));
        QTest::keyClick(_window.get(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!_window->isVisible());
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        _window->activateWindow();
        QTRY_VERIFY(_window->isActiveWindow());
        // Escape closes nothing: without a tray that would end the app.
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        QVERIFY(_window->isVisible());
        QCOMPARE(_app->calls.size(), 4);
    }

    // Every icon-only control has a name a screen reader can say, in the
    // user's language; the rows' buttons follow a language switch too.
    void names_and_rows_follow_the_language() {
        _window->add_source(source(QStringLiteral("mpv")));
        AudioSourceItem *row = ui().find_source_item(QStringLiteral("mpv"));
        QVERIFY(row);
        const QList<QWidget *> named{ui().input_port, ui().btn_port_dec, ui().btn_port_inc,
                                     ui().btn_open_player};
        for (QWidget *widget : named)
            QVERIFY(!widget->accessibleName().isEmpty());
        QCOMPARE(ui().btn_port_inc->toolTip(), ui().btn_port_inc->accessibleName());
        // Separators and entries that open a submenu may be without a text; any other action in
        // the bar must have one.
        for (QAction *action : ui().menuBar->actions())
            QVERIFY2(action->isSeparator() || !action->text().trimmed().isEmpty() ||
                         action->menu(),
                     qPrintable(action->text()));
        QVERIFY(ui().menu_separator->isSeparator());

        // The preference comes first, since load_lang takes no argument and goes by the stored
        // code.
        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        locale_manager().load_lang();
        // Language and preference outlast the window, so English comes back even when one of the
        // checks below fails.
        const auto english = qScopeGuard([] {
            prefs().set(PrefsKey::LANG, QStringLiteral("en"));
            locale_manager().load_lang();
        });
        QCOMPARE(ui().btn_port_inc->accessibleName(), QStringLiteral("Portnummer erhöhen"));
        // Polled, because the row may take up the new language a little later than the window's
        // own controls.
        QTRY_COMPARE(row->btn_disallow->text(), QStringLiteral("Sperren"));
    }

    // The connect button holds its longest text, "Device found. Just a few
    // more seconds…", at the window's usual size in every language.
    void device_found_fits_data() {
        // One row for each language the application knows, so a new language is measured without a
        // change here.
        QTest::addColumn<QString>("lang");
        for (const QString &code : locale_manager().locale_codes)
            QTest::newRow(qPrintable(code)) << code;
    }

    void device_found_fits() {
        QFETCH(QString, lang);
        // The width of a text depends on its font, so the application's own font is loaded before
        // anything is measured.
        QFontDatabase::addApplicationFont(
            QDir(ASSETS_DIR()).filePath(QStringLiteral("fonts/Manrope-Medium.ttf")));
        const QString sheet = shell::app_style_sheet(true);
        qApp->setStyleSheet(sheet);
        prefs().set(PrefsKey::LANG, lang);
        locale_manager().load_lang();
        const auto plain = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            prefs().set(PrefsKey::LANG, QStringLiteral("en"));
            locale_manager().load_lang();
        });
        // Sent after the language switch, so the button gets the long text in the language of this
        // row.
        _window->on_socket_status(SocketManager::DEVICE_PAIRED, QStringLiteral("10.0.0.2"));
        // Layout changes are posted as events. Delivering them now gives the button its final
        // width before it is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPushButton *button = ui().connect_device_btn;
        // The style sheet's padding, 24 pixels a side, around the text.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 2 * 24;
        // A text 300 pixels wide needs 348 with its padding, and the button must be at least that
        // wide. The failure names the text and both numbers.
        QVERIFY2(needed <= button->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3")
                                .arg(button->text())
                                .arg(needed)
                                .arg(button->width())));
    }

    // The box stores its value at once, while a link that may be running keeps its port until the
    // connect button is clicked.
    void port_box_writes_the_preference_not_the_link() {
        const int link_port = _app->socket.port.load();
        ui().input_port->setValue(50001);
        QCOMPARE(prefs().get_raw(PrefsKey::SOCKET_PORT), std::optional<QString>("50001"));
        QCOMPARE(_app->socket.port.load(), link_port);
    }

    // The heights follow 52 for a row and 1 for a divider: three rows with two dividers give 158.
    // Five rows would need 264 and are held at 224, where the list starts to scroll. The empty
    // list keeps one row's height for the placeholder.
    void list_heights_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::newRow("0") << 0 << 52;
        QTest::newRow("1") << 1 << 52;
        QTest::newRow("2") << 2 << 105;
        QTest::newRow("3") << 3 << 158;
        QTest::newRow("4") << 4 << 211;
        QTest::newRow("5") << 5 << 224;
        QTest::newRow("7") << 7 << 224;
    }

    void list_heights() {
        QFETCH(int, rows);
        for (int i = 0; i < rows; ++i)
            _window->add_source(source(QStringLiteral("p%1").arg(i)));
        QCOMPARE(ui().get_sources_count(), rows);
        QTEST(ui().sources_scroll->maximumHeight(), "height");
        // Asked with isHidden, which tells whether the placeholder itself was hidden, whatever the
        // state of the window around it.
        QCOMPARE(ui().source_placeholder->isHidden(), rows > 0);
        // The placeholder stays in the layout when it is hidden, so each shape starts with P; two
        // rows give PRDR.
        QString shape = QStringLiteral("P");
        for (int i = 0; i < rows; ++i)
            shape += i ? QStringLiteral("DR") : QStringLiteral("R");
        QCOMPARE(list_shape(ui()), shape);
    }

    // Four rows start as PRDRDRDR. The orders remove a row at the front, at the back and in the
    // middle, because each place leaves a different divider to take away: losing the first row
    // must not leave a divider in front.
    void removals_keep_dividers_right_data() {
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first to last") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("last to first") << QStringList{"d", "c", "b", "a"};
        QTest::newRow("middle first") << QStringList{"b", "c", "a", "d"};
        QTest::newRow("ends first") << QStringList{"a", "d", "c", "b"};
    }

    void removals_keep_dividers_right() {
        QFETCH(QStringList, order);
        for (const char *name : {"a", "b", "c", "d"})
            _window->add_source(source(QString::fromLatin1(name)));
        int left = 4;
        for (const QString &name : order) {
            // A newly made source with the same name is enough, so the row is found by its name
            // and not by the object that was added.
            _window->on_audio_source_changed(source(name), AudioSource::REMOVED);
            --left;
            QString shape = QStringLiteral("P");
            for (int i = 0; i < left; ++i)
                shape += i ? QStringLiteral("DR") : QStringLiteral("R");
            // Checked after each removal, since a wrong divider in between could vanish with a
            // later row. The shapes are PRDRDR, PRDR, PR and P.
            QCOMPARE(list_shape(ui()), shape);
            QVERIFY(!ui().find_source_item(name));
            // The group has to let go of the removed radio button too, or choosing a source would
            // still count with a row that is gone.
            QCOMPARE(ui().sources_radio_group->buttons().size(), left);
        }
        QVERIFY(!ui().source_placeholder->isHidden());
        QCOMPARE(ui().sources_scroll->maximumHeight(), 52);
    }

    // The notice names a player without a row, so the lookup finds nothing, and the one row that
    // is there must stay with no divider added or lost.
    void removing_an_unknown_player_changes_nothing() {
        _window->add_source(source(QStringLiteral("a")));
        _window->on_audio_source_changed(source(QStringLiteral("zzz")), AudioSource::REMOVED);
        QCOMPARE(list_shape(ui()), QStringLiteral("PR"));
    }

    // Players announced by the controller become rows; choosing and blocking
    // act through the controller and the rows follow its notices.
    void rows_follow_the_controller() {
        FakeAudioController &ctl = _app->controller_;
        auto vlc = ctl.add(QStringLiteral("vlc"));
        auto mpv = ctl.add(QStringLiteral("mpv"));
        // The order matters: vlc appears first and is expected to be the active one below without
        // any click.
        ctl.appear(vlc);
        ctl.appear(mpv);
        QCOMPARE(ui().get_sources_count(), 2);
        AudioSourceItem *vlc_row = ui().find_source_item(QStringLiteral("vlc"));
        AudioSourceItem *mpv_row = ui().find_source_item(QStringLiteral("mpv"));
        QVERIFY(vlc_row && mpv_row);
        // No one chose this row; it shows the controller's own pick.
        QVERIFY(vlc_row->radio->isChecked());
        QCOMPARE(vlc_row->radio->text(), QStringLiteral("VLC"));

        // The click goes to the controller, and both rows then change on its notice, the old
        // choice as well as the new.
        mpv_row->radio->click();
        // Brings the fake player's pointer to the type active_player returns, as QCOMPARE wants
        // the same type on both sides.
        QCOMPARE(ctl.active_player(), MediaPlayerPtr(mpv));
        QVERIFY(mpv_row->radio->isChecked());
        QVERIFY(!vlc_row->radio->isChecked());

        // Blocking the active player clears the choice and disables its row.
        mpv_row->btn_disallow->click();
        QVERIFY(!ctl.is_player_allowed(QStringLiteral("mpv")));
        // The label names what the next click will do, so a blocked player offers "Allow".
        QCOMPARE(mpv_row->btn_disallow->text(), QStringLiteral("Allow"));
        QVERIFY(!mpv_row->radio->isChecked());
        QVERIFY(!mpv_row->radio->isEnabled());

        // The same button again, which now lifts the block. The row can be chosen once more, but
        // the test does not expect it to be chosen by itself.
        mpv_row->btn_disallow->click();
        QVERIFY(ctl.is_player_allowed(QStringLiteral("mpv")));
        QCOMPARE(mpv_row->btn_disallow->text(), QStringLiteral("Disallow"));
        QVERIFY(mpv_row->radio->isEnabled());

        ctl.vanish(vlc);
        QVERIFY(!ui().find_source_item(QStringLiteral("vlc")));
        QCOMPARE(ui().get_sources_count(), 1);
    }

    // A window opened after the players appeared lists them at once.
    void lists_players_known_before() {
        FakeAudioController &ctl = _app->controller_;
        auto a = ctl.add(QStringLiteral("a"));
        ctl.appear(a);
        // Built after the notice for this player has passed, so it can only know the player by
        // asking the controller.
        MainWindow second(*_app);
        QVERIFY(second.ui->find_source_item(QStringLiteral("a")));
    }

    void mode_actions_data() {
        QTest::addColumn<int>("action");
        // Modes go through the table as whole numbers and are compared as such, so the enum needs
        // no declaration for QVariant.
        QTest::addColumn<int>("mode");
        QTest::newRow("auto") << 0 << int(BaseAudioController::SWITCH_PLAYER_AUTO);
        QTest::newRow("choose") << 1
                                << int(BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT);
        QTest::newRow("wait") << 2 << int(BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_WAIT);
    }

    void mode_actions() {
        QFETCH(int, action);
        QFETCH(int, mode);
        // The order must match the action numbers of the table: 0 is automatic, 1 chooses another
        // player and 2 waits.
        QAction *actions[] = {ui().source_mode_auto, ui().source_mode_active_choose,
                              ui().source_mode_active_wait};
        // The controller's mode is checked at start; nothing is stored then.
        const int current = int(_app->controller_.mode());
        // The modes are numbered from 1 in the order of the array, so mode 2 must have the second
        // action checked and no other.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(actions[i]->isChecked(), i + 1 == current);

        // Attached after the window is built, so only a write caused by the trigger is counted.
        QSignalSpy stored(&prefs(), &Prefs::changed);
        actions[action]->trigger();
        QCOMPARE(int(_app->controller_.mode()), mode);
        // The signal fires for any preference, so the writes are filtered by key. The word
        // template is needed because the type of args is not known until the lambda is used.
        const int writes = int(std::count_if(stored.begin(), stored.end(), [](const auto &args) {
            return args.first().template value<PrefsOption>().key == PrefsKey::SOURCES_MODE;
        }));
        // Choosing the mode that is already set stores nothing, while a real change is stored
        // exactly once.
        QCOMPARE(writes, mode == current ? 0 : 1);
        // Leave the default for the next row.
        _app->controller_.set_mode(BaseAudioController::SWITCH_PLAYER_AUTO);
    }

    void player_column_follows_the_preference() {
        QVERIFY(ui().player_container_frame->isVisible());
        QVERIFY(_window->is_player_show());
        _app->calls.clear();
        // Changing the preference is enough: the window hears of it, hides the column together
        // with the sources, and asks the application to take the player away.
        prefs().set(PrefsKey::SHOW_PLAYER, QStringLiteral("0"));
        QVERIFY(!_window->is_player_show());
        QVERIFY(!ui().sources_group->isVisible());
        QCOMPARE(_app->calls, QStringList{"destroy_audio_player"});
        prefs().set(PrefsKey::SHOW_PLAYER, QStringLiteral("1"));
        QVERIFY(_window->is_player_show());
        // The whole list is compared, so the player is destroyed and installed once each, in this
        // order.
        QCOMPARE(_app->calls, (QStringList{"destroy_audio_player", "install_audio_player"}));
    }

    void menus_and_buttons_reach_the_application() {
        _app->calls.clear();
        ui().menu_btn_mini_player->trigger();
        QTest::mouseClick(ui().btn_open_player, Qt::LeftButton);
        ui().menu_btn_quit->trigger();
        // The menu entry and the button ask for the same thing, and each asks once.
        QCOMPARE(_app->calls, (QStringList{"open_mini_player", "open_mini_player", "quit"}));
    }

    // Settings, About and the legal text belong to the main window: their
    // window is transient for it, so the desktop keeps them over it.
    void dialogs_belong_to_the_window_data() {
        QTest::addColumn<QString>("menu");
        QTest::newRow("settings") << QStringLiteral("settings");
        QTest::newRow("about") << QStringLiteral("about");
        QTest::newRow("legal") << QStringLiteral("legal");
    }
    void dialogs_belong_to_the_window() {
        QFETCH(QString, menu);
        QWidget *parent = nullptr;
        QWindow *transient = nullptr;
        _fixture->set_answer([&](QDialog *dialog) {
            parent = dialog->parentWidget();
            transient = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
            dialog->reject();
        });
        const auto reset = qScopeGuard([this] { _fixture->set_answer({}); });
        QAction *action = menu == QLatin1String("settings") ? ui().menu_btn_settings
                          : menu == QLatin1String("about")  ? ui().menu_btn_about
                                                            : ui().menu_btn_licence;
        action->trigger();
        QCOMPARE(parent, _window.get());
        QCOMPARE(transient, _window->windowHandle());
    }

    void help_page_address() {
        _fixture->opened_urls.clear();
        ui().menu_btn_help->trigger();
        // The platform name stands in two places of the address, and one arg call fills both,
        // since it replaces every %1.
        QCOMPARE(_fixture->opened_urls.value(0).toString(),
                 QStringLiteral(TAV_WEBSITE "/docs/desktop/%1?utm_source=%1_desktop_app")
                     .arg(QLatin1String(wintest::SITE_PLATFORM)));
    }

    // After a language change the panel shows the link state and the capture
    // state again, in the new language; a shown error goes.
    void retranslation_reapplies_the_states() {
        // A disconnected notice with a message is how a failure reaches the window, so this puts
        // an error up before the language changes.
        _window->on_socket_status(SocketManager::DISCONNECTED, QStringLiteral("boom"));
        QVERIFY(ui().socket_error_message->isVisible());
        Q_EMIT _app->capture_.status_signal(AudioCaptureStatus::ENABLED);
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Enabled"));

        // A capture problem is told again in the new language; the search
        // hint comes in it.
        Q_EMIT _app->capture_.status_signal(AudioCaptureStatus::CONNECTING);
        // Told in English first, so the German text below must come from the kept problem and not
        // from a new notice.
        Q_EMIT _app->capture_.problem_signal(problem(CaptureProblem::NOT_INSTALLED));
        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        locale_manager().load_lang();
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Läuft nicht"));
        QVERIFY2(ui().capture_problem->text().contains(QStringLiteral("„cava“")),
                 qPrintable(ui().capture_problem->text()));
        // Even a delay of 0 goes through the event loop, so the hint is polled for. The search
        // starts after the language switch and must show it in German straight away.
        _window->set_search_hint_delay(std::chrono::milliseconds(0));
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED);
        QTRY_VERIFY(ui().socket_search_hint->isVisible());
        QVERIFY2(ui().socket_search_hint->text().contains(QStringLiteral("UDP-Port")),
                 qPrintable(ui().socket_search_hint->text()));
        _window->on_socket_status(SocketManager::DISCONNECTED);
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));
        locale_manager().load_lang();
        // The first half has moved both states on. They are set up again in English, with an error
        // showing, before the second switch to German.
        Q_EMIT _app->capture_.status_signal(AudioCaptureStatus::ENABLED);
        _window->on_socket_status(SocketManager::DISCONNECTED, QStringLiteral("boom"));

        prefs().set(PrefsKey::LANG, QStringLiteral("de"));
        locale_manager().load_lang();
        QCOMPARE(ui().socket_status_value->text(), QStringLiteral("Getrennt"));
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Gerät verbinden"));
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Aktiviert"));
        QCOMPARE(ui().connector_group->title->text(), QStringLiteral("Android-Gerät verbinden"));
        // The error came as a finished text with its notice, so there is nothing to translate it
        // from and it is hidden.
        QVERIFY(!ui().socket_error_message->isVisible());

        prefs().set(PrefsKey::LANG, QStringLiteral("en"));
        locale_manager().load_lang();
        // The way back works too: the same two states are told in English again, with no new
        // notice from the link or the capture.
        QCOMPARE(ui().connect_device_btn->text(), QStringLiteral("Connect device"));
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Enabled"));
    }

    void size_is_remembered() {
        _window->resize(1000, 700);
        // The size is read back after closing, and the next window must take it up while it is
        // being built, before it is shown.
        _window->close();
        QCOMPARE(prefs().get_int(PrefsKey::MAIN_WIDTH), 1000);
        QCOMPARE(prefs().get_int(PrefsKey::MAIN_HEIGHT), 700);
        MainWindow next(*_app);
        QCOMPARE(next.size(), QSize(1000, 700));
        // Keeps the 1000 by 700 from reaching the windows of the tests that follow, as the
        // preferences are shared.
        prefs().set(PrefsKey::MAIN_WIDTH, QStringLiteral("0"));
        prefs().set(PrefsKey::MAIN_HEIGHT, QStringLiteral("0"));
    }

    void looks_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    // The application's style sheet on the window: it parses, gives the
    // window its ground and the connect button its two looks, each chosen by
    // one `class` text. The window and its sources menu are saved in
    // build/shots for a person to look at.
    void looks() {
        QFETCH(bool, dark);
        const QString sheet = shell::app_style_sheet(dark);
        QVERIFY(!sheet.isEmpty());
        const QRegularExpression style_warning(QStringLiteral("style|parse"),
                                               QRegularExpression::CaseInsensitiveOption);
        // Switched on before the sheet is applied. From here on, any warning that mentions a style
        // or parsing fails the test, which is how a mistake in the sheet shows itself.
        QTest::failOnWarning(style_warning);
        // The application's own settings, under which the sheet is written:
        // colours set on a window reach its labels.
        const QString style_before = QApplication::style()->name();
        QApplication::setStyle(QStringLiteral("fusion"));
        QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
        icon_manager().set_dark_theme(dark);
        qApp->setStyleSheet(sheet);
        // Sheet, attribute and style apply to the whole application, so they are undone in the
        // reverse order of their setting, also after a failed check. The old style name is copied,
        // since it is needed only when the guard runs.
        const auto plain = qScopeGuard([style_before] {
            qApp->setStyleSheet(QString());
            QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, false);
            QApplication::setStyle(style_before);
        });
        const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");

        // Three pixels in from the lower left corner, where the window's ground shows and no card
        // or text covers it.
        const QColor ground = pixel(_window.get(), QPoint(3, _window->height() - 3));
        // Lightness runs from 0 to 255, so the dark ground must be close to black and the light
        // one close to white.
        QVERIFY2(dark ? ground.lightness() < 40 : ground.lightness() > 225,
                 qPrintable(ground.name()));

        QPushButton *button = ui().connect_device_btn;
        // In the middle but only five pixels above the lower edge, so the point hits the button's
        // fill below its text.
        const QPoint inside(button->width() / 2, button->height() - 5);
        const QColor accent = pixel(button, inside);
        QVERIFY2(!is_greyish(accent) && accent.red() > 140, qPrintable(accent.name()));
        QVERIFY(_window->grab().save(
            QDir(shell::shots_dir()).filePath(QStringLiteral("main-window-%1.png").arg(look))));
        // Qt does not apply a style sheet again just because a property has changed. Reading the
        // same point after this notice proves that the window renews the button's look along with
        // its class.
        _window->on_socket_status(SocketManager::BROADCAST_CONNECTED, QString());
        QCOMPARE(button->property("class").toString(), CANCEL_CLASS);
        const QColor cancel = pixel(button, inside);
        QVERIFY2(is_greyish(cancel), qPrintable(cancel.name()));

        // The sources card fits the list's height: nothing to scroll and
        // nothing cut off, with the placeholder and with rows.
        for (int rows : {0, 2}) {
            // Nothing is added in the first round, which measures the placeholder alone; the
            // second measures two rows with their divider.
            for (int i = 0; i < rows; ++i)
                _window->add_source(source(QStringLiteral("fit%1").arg(i)));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // A scroll bar whose maximum is 0 has nowhere to go, so the whole list fits into its
            // card. Polled, because the layout may need more than one pass.
            QTRY_COMPARE(ui().sources_scroll->verticalScrollBar()->maximum(), 0);
        }

        // popup returns at once, so the open menu can be grabbed; exec would block here until it
        // closes.
        ui().sources_menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(ui().sources_menu));
        QVERIFY(ui().sources_menu->grab().save(
            QDir(shell::shots_dir()).filePath(QStringLiteral("sources-menu-%1.png").arg(look))));
        ui().sources_menu->hide();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
