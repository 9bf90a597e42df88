// What stands between the phone and the app, each brought about for real on
// the lab's hosts, and what the window (and the tray's tooltip) then says:
// the spectrum analyser missing from the search path, no sound server for it,
// the analyser ended by someone else, the port taken by another program, a
// firewall on the app host that drops the phone's UDP, and a phone host that
// receives no broadcasts, found through the address typed in the window.
// Every message is left in build/shots/ in English and in German, for a
// person to look at.

#include "app/app.h"
#include "app/tray_manager.h"
#include "app_support.h"
#include "lab.h"
#include "prefs/definitions.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell_support.h"
#include "ui/main_window.h"

#include "pulse_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QUdpSocket>

#include <csignal>

namespace {

// Runs nft on a lab host (empty: this one) with the rules given; true when it
// took them.
bool nft(const QString &ns, const QString &rules) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args{QStringLiteral("-f"), QStringLiteral("-")};
    if (ns.isEmpty())
        process.start(QStringLiteral("nft"), args);
    else
        process.start(QStringLiteral("ip"),
                      QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns,
                                  QStringLiteral("nft")} +
                          args);
    process.write(rules.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        qWarning().noquote() << "nft:" << process.readAll();
        return false;
    }
    return true;
}

// A firewall that lets no UDP in, as a desktop's default policy would.
const QString DROP_INBOUND_UDP = QStringLiteral(
    "table inet tavfw {\n"
    "  chain input { type filter hook input priority 0; policy accept; meta l4proto udp drop; }\n"
    "}\n");
// A host that hears no broadcast, as on networks that keep broadcasts from
// crossing between Wi-Fi and wired hosts.
const QString DROP_BROADCASTS = QStringLiteral(
    "table inet tavfw {\n"
    "  chain input { type filter hook input priority 0; policy accept; meta pkttype broadcast "
    "drop; }\n"
    "}\n");
const QString REMOVE_RULES = QStringLiteral("delete table inet tavfw\n");

} // namespace

class TestFailuresLab : public QObject {
    Q_OBJECT

    QTemporaryDir _config;
    PulseFixture _pulse;
    std::unique_ptr<lab::Process> _phone_process;
    std::unique_ptr<TaveloriumApp> _app;
    std::unique_ptr<TrayManager> _tray;
    int _shot = 0;

    MainWindow &window() { return *_app->windows().main_window(); }
    MainWindowUi &ui() { return *window().ui; }
    QString tooltip() { return _tray->tray->toolTip(); }

    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    void set_language(const QString &code) {
        prefs().set(PrefsKey::LANG, code);
        locale_manager().load_lang();
        settle();
    }

    // The window as the X server shows it.
    void shot(const QString &name) {
        settle();
        const QPixmap pixmap = window().screen()->grabWindow(window().winId());
        QVERIFY(shell::save_shot(pixmap, QStringLiteral("failures"), ++_shot, name));
    }

    // The same window in English and in German; what the language switch
    // re-translates stays on screen.
    void shots(const QString &name) {
        shot(name + QStringLiteral("-en"));
        set_language(QStringLiteral("de"));
        shot(name + QStringLiteral("-de"));
        set_language(QStringLiteral("en"));
    }

    void click_connect_button() { QTest::mouseClick(ui().connect_device_btn, Qt::LeftButton); }

    void stop_link() {
        if (_app->socket->is_connected())
            click_connect_button();
        QTRY_COMPARE(ui().socket_status_value->text(), QStringLiteral("Disconnected"));
    }

    lab::Process &phone() { return *_phone_process; }

    // A phone-sim of its own for each case, fresh to pairing.
    bool start_phone() {
        _phone_process = std::make_unique<lab::Process>();
        return lab::start_phone(*_phone_process);
    }

    // The phone asks for the spectrum, so the capture runs once more.
    void restart_capture() {
        _app->audio_capture->stop();
        phone().write_line(QStringLiteral("ping SET_SOURCE_TYPE 2"));
    }

    QString capture_problem() {
        return ui().capture_problem->isVisible() ? ui().capture_problem->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        if (!lab::in_lab())
            QSKIP("needs the network lab (tests/netlab/netlab run -- ...)");
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X server (xvfb-run)");
        for (const char *tool : {"cava", "nft"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs %1").arg(QLatin1String(tool))));
        }
        const QString pulse = _pulse.start();
        if (!pulse.isEmpty())
            QSKIP(qPrintable(pulse));
        QVERIFY(_pulse.play_tone());

        shell::use_private_config(_config);
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
        prefs().set(PrefsKey::THEME, QStringLiteral("light"));
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));

        QVERIFY(start_phone());
        _app = apptest::make_window_app();
        _tray = std::make_unique<TrayManager>(*_app);
        _app->windows().show_main_window();
        QVERIFY(_app->windows().main_window());
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QCOMPARE(tooltip(), QStringLiteral("Tavelorium Connect\nNot connected"));
    }

    void cleanupTestCase() {
        if (!_app)
            return;
        _app->on_app_exit();
        _tray.reset();
        _app.reset();
    }

    // The capture's three reasons, each with the phone paired: the window
    // says why instead of "Connecting..." for ever.
    void capture_says_why_it_is_not_running() {
        click_connect_button();
        QVERIFY(!phone().wait_for(QStringLiteral("^PAIRED"), 1, 10000).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ui().socket_status_value->text(), QStringLiteral("Connected"),
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(ui().audio_capture_status->text(), QStringLiteral("Enabled"),
                                  15000);
        QVERIFY(capture_problem().isEmpty());

        // cava is not on the search path.
        {
            const QByteArray path = qgetenv("PATH");
            const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
            QTemporaryDir empty;
            qputenv("PATH", QFile::encodeName(empty.path()));
            restart_capture();
            QTRY_VERIFY_WITH_TIMEOUT(!capture_problem().isEmpty(), 10000);
        }
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Not running"));
        QCOMPARE(capture_problem(),
                 QStringLiteral("cava is not installed, so no spectrum is captured. Install the "
                                "package “cava”. Then connect the phone again."));
        shots(QStringLiteral("cava-missing"));

        // No sound server for it.
        {
            const QByteArray server = qgetenv("PULSE_SERVER");
            const auto restore = qScopeGuard([server] { qputenv("PULSE_SERVER", server); });
            qputenv("PULSE_SERVER", QByteArray("unix:" + QFile::encodeName(_config.filePath("no-server"))));
            restart_capture();
            QTRY_VERIFY_WITH_TIMEOUT(
                capture_problem().contains(QStringLiteral("found no sound server")), 10000);
        }
        QCOMPARE(ui().audio_capture_status->text(), QStringLiteral("Not running"));
        shots(QStringLiteral("no-sound-server"));

        // Running, then ended from outside.
        restart_capture();
        QTRY_COMPARE_WITH_TIMEOUT(ui().audio_capture_status->text(), QStringLiteral("Enabled"),
                                  15000);
        QVERIFY(capture_problem().isEmpty());
        QFile pid_file(_app->audio_capture->pid_file());
        QVERIFY(pid_file.open(QIODevice::ReadOnly));
        const qint64 pid = pid_file.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!capture_problem().isEmpty(), 10000);
        QVERIFY2(capture_problem().startsWith(QStringLiteral("cava was ended by signal 9.")),
                 qPrintable(capture_problem()));
        shots(QStringLiteral("cava-ended"));

        // The next run takes the reason away.
        restart_capture();
        QTRY_COMPARE_WITH_TIMEOUT(ui().audio_capture_status->text(), QStringLiteral("Enabled"),
                                  15000);
        QVERIFY(capture_problem().isEmpty());
        QTRY_COMPARE(tooltip(), QStringLiteral("Tavelorium Connect\nConnected to the phone at ") +
                                    lab::host_ip("PHONE"));
        stop_link();
        QCOMPARE(tooltip(), QStringLiteral("Tavelorium Connect\nNot connected"));
    }

    // Another program holds the port: the window says so, and how to go on.
    void port_taken() {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        const int taken = holder.localPort();
        const int before = ui().input_port->value();
        const auto restore = qScopeGuard([this, before] { ui().input_port->setValue(before); });
        ui().input_port->setValue(taken);

        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("de")}) {
            set_language(lang);
            click_connect_button();
            QTRY_VERIFY(ui().socket_error_message->isVisible());
            shot(QStringLiteral("port-taken-") + lang);
        }
        QVERIFY2(ui().socket_error_message->text().startsWith(
                     QStringLiteral("Port %1 ist von einem anderen Programm belegt.").arg(taken)),
                 qPrintable(ui().socket_error_message->text()));
        set_language(QStringLiteral("en"));
        click_connect_button();
        QTRY_VERIFY(ui().socket_error_message->isVisible());
        const QString shown = ui().socket_error_message->text();
        QVERIFY2(shown.startsWith(QStringLiteral("Port %1 is taken by another program.").arg(taken)),
                 qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("Choose another port in the main window")));
        QVERIFY2(tooltip().startsWith(
                     QStringLiteral("Tavelorium Connect\nNot connected\nPort %1 is taken").arg(taken)),
                 qPrintable(tooltip()));
    }

    // A firewall on this host lets no UDP in: the phone's answers never
    // arrive. After a while the window says what to check; once the phone
    // gets through, the hint goes.
    void firewall_drops_the_phone() {
        QVERIFY(start_phone());
        QVERIFY(nft({}, DROP_INBOUND_UDP));
        const auto open = qScopeGuard([] { nft({}, REMOVE_RULES); });
        window().set_search_hint_delay(std::chrono::seconds(3));
        click_connect_button();
        QTRY_COMPARE(tooltip(), QStringLiteral("Tavelorium Connect\nSearching for the phone…"));
        // The phone hears the search and answers; nothing of it gets in.
        QVERIFY(!phone().wait_for(QStringLiteral("^SENT CONNECT_FROM_MOB"), 1, 10000).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(ui().socket_search_hint->isVisible(), 10000);
        QCOMPARE(ui().socket_status_value->text(), QStringLiteral("Searching for device..."));
        const QString hint = ui().socket_search_hint->text();
        QVERIFY2(hint.contains(QStringLiteral("UDP port %1").arg(_app->socket->port.load())),
                 qPrintable(hint));
        shots(QStringLiteral("search-hint"));
        QVERIFY(ui().socket_search_hint->isVisible());

        QVERIFY(nft({}, REMOVE_RULES));
        phone().write_line(QStringLiteral("pair ") + lab::host_ip("APP"));
        QTRY_COMPARE_WITH_TIMEOUT(ui().socket_status_value->text(), QStringLiteral("Connected"),
                                  10000);
        QVERIFY(ui().socket_search_hint->isHidden());
        QCOMPARE(tooltip(),
                 QStringLiteral("Tavelorium Connect\nConnected to the phone at ") +
                     lab::host_ip("PHONE"));
        stop_link();
        window().set_search_hint_delay(MainWindow::SEARCH_HINT_DELAY);
    }

    // The phone's host hears no broadcast: the search alone never finds it;
    // with its address typed in the window, the hello goes straight to it and
    // it pairs as usual. The address is kept for the next start.
    void phone_without_broadcasts() {
        QVERIFY(start_phone());
        QVERIFY(nft(lab::host_ns("PHONE"), DROP_BROADCASTS));
        const auto open = qScopeGuard([] { nft(lab::host_ns("PHONE"), REMOVE_RULES); });

        click_connect_button();
        QTRY_COMPARE(ui().socket_status_value->text(), QStringLiteral("Searching for device..."));
        QVERIFY(phone().wait_for(QStringLiteral("^RECV"), 1, 3500).isEmpty());
        QCOMPARE(ui().socket_status_value->text(), QStringLiteral("Searching for device..."));

        ui().input_phone_address->setFocus();
        QTest::keyClicks(ui().input_phone_address, lab::host_ip("PHONE"));
        QCOMPARE(prefs().get_raw(PrefsKey::PHONE_ADDRESS), std::optional(lab::host_ip("PHONE")));
        QVERIFY(!phone().wait_for(QStringLiteral("^PAIRED"), 1, 10000).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ui().socket_status_value->text(), QStringLiteral("Connected"),
                                  10000);
        QCOMPARE(ui().socket_device_value->text(), lab::host_ip("PHONE"));
        // Only what was sent to it arrived.
        for (const QString &hello : phone().matching(QStringLiteral("CONNECT_FROM_PC")))
            QVERIFY2(hello.contains(QStringLiteral("to=unicast")), qPrintable(hello));
        // And the phone gets what a paired phone gets.
        QVERIFY(!phone().wait_for(QStringLiteral(" (VISUALIZER|META) len="), 1, 10000).isEmpty());
        shots(QStringLiteral("phone-address"));

        stop_link();
        // The store holds it for the next start, beside what it held before.
        QFile file(prefs().path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString stored = QString::fromUtf8(file.readAll());
        QVERIFY2(stored.contains(QStringLiteral("phone_address = ") + lab::host_ip("PHONE")),
                 qPrintable(stored));
        QVERIFY(stored.contains(QStringLiteral("socket_auto_connect = 0")));
    }
};

QTEST_MAIN(TestFailuresLab)
#include "tst_failures_lab.moc"
