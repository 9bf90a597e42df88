#include "controller_fixture.h"
#include "fake_mpris_player.h"

#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The media category's warnings, from whichever thread logs them.
std::mutex g_warnings_mutex;
QStringList g_warnings;
QtMessageHandler g_previous_handler = nullptr;

void collect_media_warnings(QtMsgType type, const QMessageLogContext &context,
                            const QString &message) {
    if (type == QtWarningMsg && qstrcmp(context.category, "tavelorium.media") == 0) {
        std::lock_guard lock(g_warnings_mutex);
        g_warnings << message;
    }
    g_previous_handler(type, context, message);
}

bool warned(const QString &pattern) {
    std::lock_guard lock(g_warnings_mutex);
    return !g_warnings.filter(QRegularExpression(pattern)).isEmpty();
}

constexpr int FOREVER_MS = 10 * 60 * 1000;

} // namespace

// Players that hang, fail or vanish at the worst moment: the controller never
// ends the process and nobody outside its player thread ever waits for them.
class TestUnrulyPlayers : public QObject {
    Q_OBJECT

    ControllerFixture _fx;

    void make_controller(int call_timeout_ms = 3000, int command_timeout_ms = 5000) {
        LinuxAudioController::Options options;
        options.covers.folder = _fx.path(QStringLiteral("covers"));
        options.call_timeout_ms = call_timeout_ms;
        options.command_timeout_ms = command_timeout_ms;
        _fx.make(options);
    }

    bool wait_log(const QString &entry, int timeout_ms = 10000) {
        return _fx.wait_log(entry, timeout_ms);
    }

    // What the phone link's listener does: call and carry on. True when the
    // call returned (it is given the rest of the test to do so).
    template <typename Call> static bool returns_from_another_thread(Call call) {
        std::atomic<bool> done{false};
        std::jthread listener([&] {
            call();
            done = true;
        });
        QDeadlineTimer deadline(60000);
        while (!done && !deadline.hasExpired())
            QTest::qWait(10);
        return done;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_fx.ok());
        g_previous_handler = qInstallMessageHandler(collect_media_warnings);
    }

    void cleanupTestCase() { qInstallMessageHandler(g_previous_handler); }

    void cleanup() {
        _fx.reset();
        std::lock_guard lock(g_warnings_mutex);
        g_warnings.clear();
    }

    // Every metadata read of the controller, one after the other, is the one
    // that fails or during which the player quits: the first look, the access
    // probe, the probe on activation, the first record.
    void a_read_that_fails_or_quits_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("later");
        for (const bool later : {false, true}) {
            const char *when = later ? "appearing later" : "there at start";
            for (int read = 1; read <= 4; ++read) {
                QTest::addRow("quits on read %d, %s", read, when)
                    << "--quit-on-read" << read << later;
                QTest::addRow("read %d fails, %s", read, when) << "--fail-read" << read << later;
            }
        }
    }

    void a_read_that_fails_or_quits() {
        QFETCH(QString, option);
        QFETCH(int, read);
        QFETCH(bool, later);
        FakePlayer bad;
        if (later) {
            make_controller();
            _fx.ctl->start(); // no player yet
            QVERIFY(bad.start(QStringLiteral("bad"), {option, QString::number(read)}));
        } else {
            QVERIFY(bad.start(QStringLiteral("bad"), {option, QString::number(read)}));
            make_controller();
            QVERIFY(_fx.ctl->start());
        }
        QVERIFY(bad.wait_for(QStringLiteral("Get Metadata$"), read));
        if (option == QLatin1String("--quit-on-read"))
            QTRY_VERIFY_WITH_TIMEOUT(!bad.running(), 10000);

        // Still alive and still following players.
        FakePlayer good;
        QVERIFY(good.start(QStringLiteral("good"), {"--title", "Good"}));
        QVERIFY(wait_log("ADDED good"));
        // The row comes before the access probe; the player is known after it.
        QTRY_VERIFY_WITH_TIMEOUT(_fx.ctl->set_active_player_by_name(QStringLiteral("good")), 10000);
        QVERIFY(wait_log("meta Good playing"));
        QTRY_COMPARE(_fx.ctl->get_meta_data().value_or(AudioMeta()).song, QStringLiteral("Good"));
    }

    // The phone's commands are handed over: neither a player that holds its
    // answer nor one that never gives it holds up the caller or the commands
    // and questions after it.
    void commands_are_handed_over() {
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("slow"), {"--title", "Slow", "--hold-methods"}));
        make_controller(3000, FOREVER_MS);
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("meta Slow playing"));

        bool ok = false;
        QVERIFY(returns_from_another_thread(
            [&] { ok = _fx.ctl->exec_command(AudioCommand::PLAY_PAUSE); }));
        QVERIFY(ok);
        QVERIFY(player.wait_for(QStringLiteral("^HELD 1$")));
        QVERIFY(
            returns_from_another_thread([&] { _fx.ctl->exec_command(AudioCommand::NEXT_SONG); }));
        QVERIFY(player.wait_for(QStringLiteral("Player.Next$")));
        QVERIFY(player.wait_for(QStringLiteral("^HELD 2$")));
        _fx.log.clear();
        QVERIFY(returns_from_another_thread([&] { _fx.ctl->trigger_data_signal(); }));
        QVERIFY(wait_log("meta Slow playing"));

        // Once answered, the toggle comes back as a player event.
        player.tell(QStringLiteral("release"));
        QVERIFY(wait_log("meta Slow paused"));
    }

    void a_failed_command_is_logged_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("refused") << "--refuse-methods";
        QTest::newRow("never answered") << "--hold-methods";
    }

    void a_failed_command_is_logged() {
        QFETCH(QString, option);
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("stubborn"), {"--title", "Stubborn", option}));
        make_controller(3000, 300);
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("meta Stubborn playing"));
        QVERIFY(_fx.ctl->exec_command(AudioCommand::PREV_SONG));
        QTRY_VERIFY(warned(QStringLiteral("^Media command Previous for stubborn failed: ")));
    }

    // Players on the bus at start that answer nothing: start-up, the window's
    // calls and the phone's commands go on; a player found meanwhile is
    // followed at once; the silent ones are followed once they answer.
    void silent_players_at_start_hold_up_nobody() {
        FakePlayer silent1, silent2;
        QVERIFY(silent1.start(QStringLiteral("silent1"), {"--hold"}));
        QVERIFY(silent2.start(QStringLiteral("silent2"), {"--hold"}));
        make_controller(FOREVER_MS);
        QVERIFY(_fx.ctl->start());
        QVERIFY(silent1.wait_for(QStringLiteral("^HELD")));
        QVERIFY(silent2.wait_for(QStringLiteral("^HELD")));

        // The window's side: all from state at hand.
        _fx.ctl->emit_current_sources();
        QVERIFY(!_fx.ctl->get_meta_data());
        _fx.ctl->set_mode(BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT);
        QVERIFY(_fx.ctl->is_mode(BaseAudioController::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT));
        QVERIFY(!_fx.ctl->allow_player(QStringLiteral("silent1"), true));
        QVERIFY(!_fx.ctl->set_active_player_by_name(QStringLiteral("silent1")));
        // The phone's side.
        QVERIFY(returns_from_another_thread([&] {
            _fx.ctl->exec_command(AudioCommand::PLAY_PAUSE);
            _fx.ctl->trigger_data_signal();
        }));
        QVERIFY(wait_log("meta none"));

        FakePlayer good;
        QVERIFY(good.start(QStringLiteral("good"), {"--title", "Good"}));
        QVERIFY(wait_log("meta Good playing"));
        QCOMPARE(_fx.log.mid(0, 3), (QStringList{"meta none", "ADDED good", "CHANGED good*"}));

        silent1.tell(QStringLiteral("release"));
        silent2.tell(QStringLiteral("release"));
        QTRY_COMPARE_WITH_TIMEOUT(
            [&] {
                _fx.log.clear();
                _fx.ctl->emit_current_sources();
                _fx.log.sort();
                return _fx.log;
            }(),
            (QStringList{"ADDED good*", "ADDED silent1", "ADDED silent2"}), 10000);
    }

    // A player that answers a single property but never all of them at once
    // (Properties.GetAll), which is what making its libplayerctl player waits
    // for, up to D-Bus's 25 s: it is not followed, and meanwhile the phone's
    // commands reach the active player and the controller ends at once.
    void a_player_that_never_answers_getall_holds_up_nothing() {
        FakePlayer good;
        QVERIFY(good.start(QStringLiteral("good"), {"--title", "Good"}));
        make_controller(1000);
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("meta Good playing"));

        FakePlayer stuck;
        QVERIFY(stuck.start(QStringLiteral("stuck"), {"--hold-getall"}));
        QVERIFY(stuck.wait_for(QStringLiteral("^HELD 1$")));
        QVERIFY(returns_from_another_thread(
            [&] { _fx.ctl->exec_command(AudioCommand::PLAY_PAUSE); }));
        // Well within the 25 s a player thread held by libplayerctl would take.
        QVERIFY(good.wait_for(QStringLiteral("Player.PlayPause$"), 1, 10000));
        QVERIFY(wait_log("meta Good paused"));
        QTRY_VERIFY_WITH_TIMEOUT(warned(QStringLiteral("stuck does not answer; not followed")),
                                 10000);
        _fx.log.clear();
        _fx.ctl->emit_current_sources();
        QCOMPARE(_fx.log, QStringList{"ADDED good*"});
        // Hangs here until libplayerctl gives up if the player thread waits.
        _fx.ctl.reset();
    }

    // A player that stops answering in the middle: its silence costs the
    // player thread the call timeout, and the players' events go on after it.
    void a_player_that_falls_silent_times_out() {
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("sleepy"), {"--title", "Sleepy"}));
        make_controller(500);
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("meta Sleepy playing"));
        player.tell(QStringLiteral("hold"));
        QVERIFY(player.wait_for(QStringLiteral("^HOLDING$")));
        _fx.log.clear();
        _fx.ctl->trigger_data_signal();
        // The read gives up: no record to send.
        QVERIFY(wait_log("meta none"));
        player.tell(QStringLiteral("release"));
        _fx.log.clear();
        _fx.ctl->trigger_data_signal();
        QVERIFY(wait_log("meta Sleepy playing"));
    }

    // Quitting while a call waits on a silent player: the call is cancelled,
    // not waited out.
    void exit_does_not_wait_for_a_silent_player_data() {
        QTest::addColumn<bool>("silent_from_start");
        QTest::newRow("first look out") << true;
        QTest::newRow("metadata read out") << false;
    }

    void exit_does_not_wait_for_a_silent_player() {
        QFETCH(bool, silent_from_start);
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("mute"),
                             silent_from_start ? QStringList{"--hold"} : QStringList{}));
        make_controller(FOREVER_MS);
        QVERIFY(_fx.ctl->start());
        if (!silent_from_start) {
            QVERIFY(wait_log("CHANGED mute*"));
            player.tell(QStringLiteral("hold"));
            QVERIFY(player.wait_for(QStringLiteral("^HOLDING$")));
            _fx.ctl->trigger_data_signal();
        }
        QVERIFY(player.wait_for(QStringLiteral("^HELD 1$")));
        // Hangs here (and the test times out) if the exit waited for it.
        _fx.ctl.reset();
    }
};

QTEST_GUILESS_MAIN(TestUnrulyPlayers)
#include "tst_unruly_players.moc"
