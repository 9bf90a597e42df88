/*
 * Runs a LinuxAudioController against real mpv players and compares the lines it logs with the
 * expected ones. A test typically starts its players, makes a controller through the fixture,
 * calls start() and waits for log entries, which are delivered while the test thread's event loop
 * runs. What the players really do is read separately through player_states(), so a command is
 * checked both at the player and in the controller's report. After each test cleanup() ends the
 * controller and clears the log.
 */
#include "controller_fixture.h"
#include "mpv_tools.h"

#include <playerctl/playerctl.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

using namespace mpv_tools;

namespace {

// The instance names libplayerctl's manager lists, in its order.
QStringList manager_player_names() {
    PlayerctlPlayerManager *manager = playerctl_player_manager_new(nullptr);
    QStringList out;
    GList *names = nullptr;
    g_object_get(manager, "player-names", &names, nullptr);
    for (GList *l = names; l; l = l->next)
        out << QString::fromUtf8(static_cast<PlayerctlPlayerName *>(l->data)->instance);
    // Released only after the loop has copied the names into QStrings, because the list belongs to
    // the manager.
    g_object_unref(manager);
    return out;
}

} // namespace

class TestLinuxAudioController : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // The two Alpha tracks share a folder with cover.png while Beta's folder has no cover, so only
    // Alpha's expected meta lines end in a file name.
    QString _alpha, _alpha2, _beta;
    ControllerFixture _fx;

    // Makes the controller without starting it, so a test can still choose whether players exist
    // before start(). The connection below goes with the controller and is therefore made anew on
    // each call.
    void make_controller(const QString &mode = QStringLiteral("1")) {
        _fx.make({}, mode, true);
        // Where the players' own events are sent from: not the GUI thread.
        connect(
            _fx.ctl.get(), &BaseAudioController::meta_changed, this,
            [this] {
                // Runs on the emitting thread because the connection is direct; only the first
                // sender is kept.
                if (!_event_thread)
                    _event_thread = QThread::currentThread();
            },
            Qt::DirectConnection);
    }

    // Atomic because the emitting thread writes it while the test thread reads it.
    std::atomic<QThread *> _event_thread = nullptr;

    bool wait_log(const QString &entry, int timeout_ms = 8000) {
        return _fx.wait_log(entry, timeout_ms);
    }

    // Asks the players afresh on each call, so it can be polled until mpv has acted.
    QString status_of(const Mpv &mpv) { return player_states().value(mpv.instance).status; }

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase skips the whole class.
        if (!tools_present())
            QSKIP("needs mpv, mpv-mpris, ffmpeg and playerctl");
        QVERIFY(_dir.isValid());
        QDir().mkpath(_dir.filePath("a"));
        QDir().mkpath(_dir.filePath("b"));
        _alpha = _dir.filePath("a/alpha.mp3");
        _alpha2 = _dir.filePath("a/alpha2.mp3");
        _beta = _dir.filePath("b/beta.mp3");
        QVERIFY(make_track(_alpha, "Alpha", "Artist A"));
        QVERIFY(make_track(_alpha2, "Alpha Two", "Artist A"));
        QVERIFY(make_track(_beta, "Beta", "Artist B"));
        QVERIFY(make_cover(_dir.filePath("a/cover.png")));
    }

    void cleanup() {
        // The controller goes first: while it lives, a late record could set _event_thread again
        // after it was cleared.
        _fx.reset();
        _event_thread = nullptr;
    }

    void player_found_after_start() {
        make_controller();
        // With no player on the bus start() returns false, but the controller goes on watching, as
        // the lines below show.
        QVERIFY(!_fx.ctl->start());
        Mpv mpv;
        QVERIFY(mpv.start({_alpha}, "Alpha"));
        QVERIFY(wait_log("ADDED mpv"));
        QVERIFY(wait_log("CHANGED mpv*"));
        // mpv publishes the tags shortly after it starts playing the file.
        QVERIFY(wait_log("meta Alpha cover.png"));
        // The waits accept an entry anywhere in the log, so the order needs this check of its own.
        QCOMPARE(_fx.log.indexOf("ADDED mpv"), 0);
        const OptionalAudioMeta meta = _fx.ctl->get_meta_data();
        QVERIFY(meta);
        QCOMPARE(meta->artist, QStringLiteral("Artist A"));
        QCOMPARE(meta->cover_file, _dir.filePath("a/cover.png"));
        // The line waited for above carries no play state, but the record asked for directly does.
        QCOMPARE(meta->playing, true);
    }

    void two_players_at_start() {
        Mpv a, b;
        QVERIFY(a.start({_alpha}, "Alpha"));
        QVERIFY(b.start({_beta}, "Beta"));
        // Taken from the library because the order in which the players were started need not be
        // the order it lists them in.
        const QStringList order = manager_player_names();
        QCOMPARE(order.size(), 2);
        const QString first_title = player_states().value(order.first()).title;

        make_controller();
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("CHANGED mpv*"));
        QTRY_VERIFY(_fx.log.size() >= 2);
        // Copied now because each poll below adds its own ADDED rows to the log.
        const QStringList at_start = _fx.log;
        // Both followed before the rows are asked for.
        QTRY_COMPARE(([this] {
                         QStringList rows;
                         QObject scope;
                         connect(_fx.ctl.get(), &BaseAudioController::source_changed, &scope,
                                 [&](const AudioSource &s) { rows << s.name; });
                         // The rows arrive before this call returns, so they can be counted at
                         // once. `scope` is destroyed before `rows`, which ends the connection
                         // before the list it fills is gone.
                         _fx.ctl->emit_current_sources();
                         return rows.size();
                     }()),
                     2);
        // No rows at start; exactly the first player in the manager's order is made active.
        QCOMPARE(at_start.filter("ADDED").size(), 0);
        QCOMPARE(at_start.filter("CHANGED").size(), 1);
        QCOMPARE(at_start.first(), "CHANGED mpv*");
        QVERIFY(at_start.at(1).startsWith("meta " + first_title));
        QCOMPARE(_fx.log.filter("CHANGED").size(), 1);

        _fx.log.clear();
        _fx.ctl->emit_current_sources();
        // Counted before the set comparison, since a set would hide a row sent twice.
        QCOMPARE(_fx.log.size(), 2);
        QCOMPARE(QSet<QString>(_fx.log.begin(), _fx.log.end()),
                 (QSet<QString>{"ADDED mpv*", "ADDED mpv"}));

        // Both instances share one identifier; picking it activates the first
        // in the list the rows came in, which need not be the active one.
        const bool active_listed_first = _fx.log.first() == "ADDED mpv*";
        const QString other_title = player_states().value(order.last()).title;
        _fx.log.clear();
        // If the rows came as "mpv", "mpv*", this picks the inactive player and a change follows;
        // if they came as "mpv*", "mpv", the pick is already active and the log must stay empty.
        QVERIFY(_fx.ctl->set_active_player_by_name("mpv"));
        if (!active_listed_first)
            QVERIFY(wait_log("meta " + other_title + " playing"));
        QTRY_COMPARE(_fx.ctl->get_meta_data()->song,
                     active_listed_first ? first_title : other_title);
        // One change of the active player and its records; a real mpv may
        // send its record twice (a second round of properties under load).
        const QString log = _fx.log.join(u'\n');
        if (active_listed_first) {
            QVERIFY2(_fx.log.isEmpty(), qPrintable(log));
        } else {
            QCOMPARE(_fx.log.filter("CHANGED").size(), 1);
            QVERIFY2(_fx.log.size() >= 2, qPrintable(log));
            for (const QString &entry : std::as_const(_fx.log))
                QVERIFY2(entry.startsWith("CHANGED") || entry.startsWith("meta " + other_title),
                         qPrintable(log));
        }
    }

    void play_pause_and_track_change() {
        Mpv mpv;
        QVERIFY(mpv.start({_alpha, _alpha2}, "Alpha"));
        make_controller();
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("meta Alpha playing cover.png"));

        // Without this, the "playing" line from the start would satisfy the last wait of the pause
        // and play steps before mpv had resumed.
        _fx.log.clear();
        // Sent by playerctl and not through the controller, which therefore has to learn of the
        // change from the player.
        playerctl({"-p", mpv.instance, "pause"});
        QVERIFY(wait_log("meta Alpha paused cover.png"));
        playerctl({"-p", mpv.instance, "play"});
        QVERIFY(wait_log("meta Alpha playing cover.png"));

        // A new track: its record comes without a play state.
        _fx.log.clear();
        playerctl({"-p", mpv.instance, "next"});
        QVERIFY(wait_log("meta Alpha Two cover.png"));
    }

    void commands_from_another_thread() {
        Mpv mpv;
        QVERIFY(mpv.start({_alpha, _alpha2}, "Alpha"));
        make_controller();
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("meta Alpha playing cover.png"));
        // Makes the thread comparison at the end of this test meaningful: events do not come from
        // the test's own thread.
        QVERIFY(_event_thread.load() != QThread::currentThread());

        // The listener thread's view: it waits while this thread serves it.
        auto from_thread = [this](auto call) {
            // Declared before the thread, so it outlives it: the jthread joins when the lambda
            // ends. The join also lets `ok` be a plain bool, as it is read only afterwards.
            std::atomic<bool> done{false};
            std::jthread t([&] {
                call();
                done = true;
            });
            // Polls with the event loop running; a bare join would block this thread and serve
            // nothing.
            QTRY_VERIFY_WITH_TIMEOUT(done.load(), 5000);
        };
        bool ok = false;
        from_thread([&] { ok = _fx.ctl->exec_command(AudioCommand::PLAY_PAUSE); });
        QVERIFY(ok);
        // The returned true does not show that mpv acted, so its own status is polled as well.
        QTRY_COMPARE_WITH_TIMEOUT(status_of(mpv), "Paused", 5000);
        QVERIFY(wait_log("meta Alpha paused cover.png"));

        // mpv was paused just above and stays so on the next track, which is why the record
        // triggered later reads "Alpha Two paused".
        from_thread([&] { ok = _fx.ctl->exec_command(AudioCommand::NEXT_SONG); });
        QVERIFY(ok);
        QTRY_COMPARE_WITH_TIMEOUT(player_states().value(mpv.instance).title, "Alpha Two", 5000);
        QVERIFY(wait_log("meta Alpha Two cover.png"));

        // The record once more, now with the play state, and nothing else. It
        // is sent from the thread the players' own events are sent from, so it
        // cannot overtake a newer one.
        _fx.log.clear();
        std::atomic<QThread *> sent_on = nullptr;
        QObject scope; // ends the connection with this function
        connect(
            _fx.ctl.get(), &BaseAudioController::meta_changed, &scope,
            [&] { sent_on = QThread::currentThread(); }, Qt::DirectConnection);
        from_thread([&] { _fx.ctl->trigger_data_signal(); });
        QVERIFY(wait_log("meta Alpha Two paused cover.png"));
        QCOMPARE(_fx.log, QStringList{"meta Alpha Two paused cover.png"});
        QCOMPARE(sent_on.load(), _event_thread.load());
    }

    void active_player_quits_data() {
        // The mode is the stored sources mode: with "1" and "2" the remaining player becomes
        // active, with "3" no player does and an empty record is reported.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("other_takes_over");
        QTest::newRow("auto") << "1" << true;
        QTest::newRow("autoselect") << "2" << true;
        QTest::newRow("wait") << "3" << false;
    }

    void active_player_quits() {
        QFETCH(QString, mode);
        QFETCH(bool, other_takes_over);
        Mpv alpha, beta;
        QVERIFY(alpha.start({_alpha}, "Alpha"));
        QVERIFY(beta.start({_beta}, "Beta"));
        const QStringList order = manager_player_names();
        QCOMPARE(order.size(), 2);
        // Whichever player the library lists first is the one the controller makes active, so that
        // is the one to stop.
        Mpv &first = order.first() == alpha.instance ? alpha : beta;
        const QString other_meta =
            &first == &alpha ? "meta Beta playing" : "meta Alpha playing cover.png";

        make_controller(mode);
        QVERIFY(_fx.ctl->start());
        QVERIFY(wait_log("CHANGED mpv*"));
        // The other one is followed too before the first quits.
        QTRY_COMPARE(([this] {
                         int rows = 0;
                         QObject scope;
                         connect(_fx.ctl.get(), &BaseAudioController::source_changed, &scope,
                                 [&] { ++rows; });
                         // If the first player quit before the second was followed, there would be
                         // nobody to take over and the expected lines would differ.
                         _fx.ctl->emit_current_sources();
                         return rows;
                     }()),
                     2);
        _fx.log.clear();
        first.stop();
        QVERIFY(wait_log("REMOVED mpv*"));
        // Records the quitting player sent just before may still come first.
        const auto from_removal = [this] { return _fx.log.mid(_fx.log.indexOf("REMOVED mpv*")); };
        if (other_takes_over) {
            QVERIFY(wait_log(other_meta));
            // Only three lines are compared, since the new active player may send further records.
            QCOMPARE(from_removal().mid(0, 3),
                     (QStringList{"REMOVED mpv*", "CHANGED mpv*", other_meta}));
        } else {
            QVERIFY(wait_log("meta none"));
            // Here the whole rest of the log is compared: no CHANGED line may show up, although
            // the other player is still running.
            QCOMPARE(from_removal(), (QStringList{"REMOVED mpv*", "meta none"}));
        }
    }
};

QTEST_GUILESS_MAIN(TestLinuxAudioController)
#include "tst_linux_audio_controller.moc"
