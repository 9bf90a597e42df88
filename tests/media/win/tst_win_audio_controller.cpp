/*
 * Runs a WinAudioController against a fake media platform and checks the source events, metadata
 * records and commands that come out. A typical case builds the controller, hands the platform a
 * list of sessions, steps the poll with pass() and compares what the recorder has gathered since
 * it was last drained. Playing session A and paused session B are built anew for each case, so a
 * case may change them freely. The platform must be released before the controller is destroyed,
 * because a poll still waiting for an answer holds the destructor up to its call timeout.
 */
#include "controller_recorder.h"
#include "fake_media_platform.h"
#include "media/win/unavailable_media_platform.h"
#include "media/win/win_audio_controller.h"
#include "prefs/prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace std::chrono_literals;
using Mode = BaseAudioController::Mode;

namespace {

// Sends this process's standard output to a file while it lives.
class StdoutCapture {
public:
    // The flush comes first so that text buffered before the capture still goes to the real output
    // and not into the file.
    StdoutCapture() : _path(_dir.filePath(QStringLiteral("stdout.txt"))) {
        std::fflush(stdout);
        const int file =
            ::open(QFile::encodeName(_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A duplicate of the original descriptor is the only way back: dup2 on the next line
        // closes what stdout referred to.
        _saved = ::dup(::fileno(stdout));
        ::dup2(file, ::fileno(stdout));
        ::close(file);
    }
    // Restores stdout also when a failing QVERIFY leaves the test function before lines() was
    // called.
    ~StdoutCapture() { finish(); }
    // Ends the capture before reading, so the file holds everything printed until now and later
    // output goes to the real stdout again.
    QStringList lines() {
        finish();
        QFile file(_path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<unreadable>")};
        // Standard output is a text stream: Windows ends its lines with CRLF.
        QString text = QString::fromUtf8(file.readAll());
#ifdef Q_OS_WIN
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
        // Skipping empty parts drops the piece after the last newline: "a\nb\n" gives two entries,
        // not three.
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

private:
    // Runs from both lines() and the destructor; the -1 left in _saved turns the second call into
    // a no-op.
    void finish() {
        if (_saved < 0)
            return;
        // Must run while the descriptor still points at the file, or the buffered tail would land
        // on the real output and be missing from lines().
        std::fflush(stdout);
        ::dup2(_saved, ::fileno(stdout));
        ::close(_saved);
        _saved = -1;
    }
    // Declared before _path, whose initialiser already uses it. The destructor body closes the
    // redirected descriptor before this member removes the directory, which matters on Windows,
    // where an open file normally can't be deleted.
    QTemporaryDir _dir;
    QString _path;
    int _saved = -1;
};

// Takes no artist: the fake supplies one made from the id, so A.app is expected with "Artist of
// A.app".
std::shared_ptr<FakeSession> session(const char *id, PlaybackStatus status, const char *title) {
    return std::make_shared<FakeSession>(QString::fromLatin1(id), status,
                                         QString::fromLatin1(title));
}

} // namespace

// Qt Test runs all cases on a single instance, with init() and cleanup() around each one, so any
// member a case fills has to be emptied again in cleanup().
class TestWinAudioController : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> _dir;
    // The controller gets a reference to the prefs and no ownership, so they are declared before
    // it and reset after it.
    std::unique_ptr<Prefs> _prefs;
    std::shared_ptr<FakeMediaPlatform> _platform;
    std::unique_ptr<WinAudioController> _controller;
    std::unique_ptr<Recorder> _recorder;

    std::shared_ptr<FakeSession> _session_a;
    std::shared_ptr<FakeSession> _session_b;

    // Writes the prefs before constructing the controller, so that mode and blocked players are in
    // place from the first pass. The QVERIFY at the end returns from this helper only; the calling
    // case is marked as failed but runs on.
    void make_controller(Mode mode = Mode::SWITCH_PLAYER_AUTO, const QString &blocked = QString(),
                         std::chrono::milliseconds poll_interval = 0ms,
                         std::chrono::milliseconds call_timeout = 10s) {
        _prefs = std::make_unique<Prefs>(QDir(_dir->path()).filePath(QStringLiteral("prefs.ini")));
        _prefs->set(PrefsKey::SOURCES_MODE, QString::number(int(mode)));
        // Several ids are separated by commas, as in "A.app,B.app".
        _prefs->set(PrefsKey::DISALLOWED_PLAYERS, blocked);
        WinAudioController::Options options;
        options.poll_interval = poll_interval;
        // No delay before a metadata reading, so pass() doesn't have to sit one out.
        options.meta_delay = 0ms;
        options.call_timeout = call_timeout;
        // Lies in the case's own temporary directory, so the cover cache starts empty and counts
        // of thumbnail openings don't depend on earlier cases.
        options.cache_folder = QDir(_dir->path()).filePath(QStringLiteral("covers"));
        _controller = std::make_unique<WinAudioController>(*_prefs, _platform, options);
        _recorder = std::make_unique<Recorder>();
        // Connected before start(), or events of the first pass could be missed.
        _recorder->connect_to(*_controller);
        QVERIFY(_controller->start());
    }

    // One poll pass, with everything it leads to delivered: the handlers on
    // this thread and the delayed metadata readings.
    [[nodiscard]] bool pass() {
        // False means that the fake could not complete the pass; callers wrap the call in QVERIFY
        // so that the case stops there.
        if (!_platform->run_pass())
            return false;
        // No event loop runs here, so what the poll posted to this thread is delivered by hand.
        // This comes before the wait below because the handlers are what lead to metadata
        // readings.
        QCoreApplication::sendPostedEvents();
        _controller->wait_for_meta_readings();
        return true;
    }

    // Both sessions known, A active and playing, the recorders emptied.
    [[nodiscard]] bool start_with_a_and_b(Mode mode = Mode::SWITCH_PLAYER_AUTO,
                                          const QString &blocked = QString()) {
        // If `blocked` names A, A does not become active; with both ids blocked there is no active
        // player at all.
        make_controller(mode, blocked);
        _platform->set_sessions({_session_a, _session_b});
        if (!pass())
            return false;
        // Drops the records of the start, so a case compares only what it caused itself.
        _recorder->take_metas();
        _recorder->take_sources();
        return true;
    }

private Q_SLOTS:
    void init() {
        // Replaces the previous case's directory with a new, empty one.
        _dir.emplace();
        QVERIFY(_dir->isValid());
        _platform = std::make_shared<FakeMediaPlatform>();
        // Only A gets a display name. B has none and is shown by its id, hence 'B.app' in the
        // expected events.
        _platform->set_display_name(QStringLiteral("A.app"), QStringLiteral("Player A"));
        _session_a = session("A.app", PlaybackStatus::Playing, "Song A");
        _session_b = session("B.app", PlaybackStatus::Paused, "Song B");
        // Any warning a case has not announced with ignoreMessage fails it, so the cases without
        // such a call also check that nothing is warned about.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void cleanup() {
        // Null if init() gave up on an invalid directory before it created the platform. Releasing
        // lets a waiting poll go on, so the reset below doesn't run into the call timeout.
        if (_platform)
            _platform->release();
        // The controller goes first, while the recorder it reports to and the prefs it was given
        // still exist.
        _controller.reset();
        _recorder.reset();
        _prefs.reset();
        _session_a.reset();
        _session_b.reset();
        _platform.reset();
    }

    void two_sessions_at_start() {
        auto thumbnail = std::make_shared<FakeThumbnail>(QByteArray("cover of A"));
        _session_a->set_properties(MediaProperties{"Song A", "Band", "", thumbnail});
        make_controller();
        _platform->set_sessions({_session_a, _session_b});
        QVERIFY(pass());

        // A is added while not yet active and is made active at once, before B is added, which is
        // why CHANGED stands between the two ADDED events.
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"ADDED A.app 'Player A'", "CHANGED A.app 'Player A' active",
                              "ADDED B.app 'B.app'"}));
        const QStringList metas = _recorder->take_metas();
        // The fields are title, artist, cover file name and playback state. The space in "Song A"
        // becomes an underscore in the file name.
        QCOMPARE(metas, QStringList({"Song A|Band|Band_Song_A_9c69d113.png|playing"}));
        QCOMPARE(thumbnail->opens, 1);

        QVERIFY(pass()); // nothing changed
        QVERIFY(_recorder->take_sources().isEmpty());
        QVERIFY(_recorder->take_metas().isEmpty());

        // Tells the known sources again as ADDED events. A is already active by now, so the mark
        // is in its ADDED event and no CHANGED follows.
        _controller->emit_current_sources();
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"ADDED A.app 'Player A' active", "ADDED B.app 'B.app'"}));
    }

    // A comes first and is playing, but it is blocked, so the choice falls on B even though B is
    // only paused.
    void first_allowed_session_becomes_active() {
        make_controller(Mode::SWITCH_PLAYER_AUTO, QStringLiteral("A.app"));
        _platform->set_sessions({_session_a, _session_b});
        QVERIFY(pass());
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"ADDED A.app 'Player A' blocked", "ADDED B.app 'B.app'",
                              "CHANGED B.app 'B.app' active"}));
        QCOMPARE(_recorder->take_metas(), QStringList({"Song B|Artist of B.app|-|paused"}));
    }

    void active_session_closes_data() {
        // The mode travels as an int and is cast back in the test, since QFETCH must name exactly
        // the type given to addColumn.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("b_remains");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("metas");
        // The removed source still carries the "active" mark it had when it went away.
        const QStringList b_takes_over = {"REMOVED A.app 'Player A' active",
                                          "CHANGED B.app 'B.app' active"};
        const QStringList b_meta = {"Song B|Artist of B.app|-|paused"};
        const QStringList removed = {"REMOVED A.app 'Player A' active"};
        // "absent" is how the recorder writes a report that there is no metadata.
        const QStringList absent = {"absent"};
        QTest::newRow("auto") << int(Mode::SWITCH_PLAYER_AUTO) << QString() << true << b_takes_over
                              << b_meta;
        QTest::newRow("autoselect") << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT) << QString()
                                    << true << b_takes_over << b_meta;
        // B is still there and allowed, yet this mode does not choose it: the active player is
        // gone and nothing replaces it.
        QTest::newRow("wait") << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT) << QString() << true
                              << removed << absent;
        // Autoselect is on, but the only session left is blocked, so the outcome is the same as in
        // the waiting mode.
        QTest::newRow("only blocked remain")
            << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT) << QStringLiteral("B.app") << true
            << removed << absent;
        QTest::newRow("only session")
            << int(Mode::SWITCH_PLAYER_AUTO) << QString() << false << removed << absent;
    }
    void active_session_closes() {
        QFETCH(int, mode);
        QFETCH(QString, blocked);
        QFETCH(bool, b_remains);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, metas);
        make_controller(Mode(mode), blocked);
        // The first pass makes A active; its events are dropped below so that the second pass
        // shows only the effect of A vanishing.
        _platform->set_sessions(b_remains ? QList<MediaSessionPtr>{_session_a, _session_b}
                                          : QList<MediaSessionPtr>{_session_a});
        QVERIFY(pass());
        _recorder->take_sources();
        _recorder->take_metas();

        _platform->set_sessions(b_remains ? QList<MediaSessionPtr>{_session_b}
                                          : QList<MediaSessionPtr>{});
        QVERIFY(pass());
        QCOMPARE(_recorder->take_sources(), sources);
        QCOMPARE(_recorder->take_metas(), metas);
    }

    // The poll takes a changed timeline as the sign of a new track and doesn't compare titles. The
    // title set first therefore shows up only once the end moves to 215.
    void track_change_needs_timeline_change() {
        QVERIFY(start_with_a_and_b());

        _session_a->set_title(QStringLiteral("Song A2")); // same timeline: not noticed
        QVERIFY(pass());
        QVERIFY(_recorder->take_metas().isEmpty());

        _session_a->set_timeline(0, 215);
        QVERIFY(pass());
        QCOMPARE(_recorder->take_metas(), QStringList({"Song A2|Artist of A.app|-|playing"}));

        _session_b->set_timeline(0, 180); // not the active session
        QVERIFY(pass());
        QVERIFY(_recorder->take_metas().isEmpty());
        QVERIFY(_recorder->take_sources().isEmpty());
    }

    void playback_changes() {
        QVERIFY(start_with_a_and_b());

        // A stays active while paused, since B isn't playing either. The source list checked
        // further down has no entry for this step.
        _session_a->set_status(PlaybackStatus::Paused);
        QVERIFY(pass());
        QCOMPARE(_recorder->take_metas(), QStringList({"Song A|Artist of A.app|-|paused"}));

        _session_b->set_status(PlaybackStatus::Playing); // takes over from the paused A
        QVERIFY(pass());
        QCOMPARE(_recorder->take_sources(), QStringList({"CHANGED B.app 'B.app' active"}));
        // The take-over reports the same record twice. The count is part of the expectation, so
        // merging the two reports means changing this list.
        QCOMPARE(_recorder->take_metas(), QStringList({"Song B|Artist of B.app|-|playing",
                                                       "Song B|Artist of B.app|-|playing"}));

        _session_a->set_status(PlaybackStatus::Playing); // B is playing: no take-over
        QVERIFY(pass());
        QVERIFY(_recorder->take_sources().isEmpty());
        QVERIFY(_recorder->take_metas().isEmpty());

        // B stays active and no record is sent for this state, but a direct reading shows it with
        // "-" as the playback field.
        _session_b->set_status(PlaybackStatus::Stopped); // neither playing nor paused
        QVERIFY(pass());
        QVERIFY(_recorder->take_metas().isEmpty());
        QCOMPARE(show(_controller->get_meta_data()), QStringLiteral("Song B|Artist of B.app|-|-"));
    }

    // A pass whose manager request fails still counts as completed, so pass() returns true and
    // three passes print three lines.
    void failing_manager_request_prints_one_line_per_pass() {
        QVERIFY(start_with_a_and_b());
        _platform->set_manager_failure(QStringLiteral("no session manager"));
        QStringList lines;
        {
            StdoutCapture capture;
            QVERIFY(pass());
            QVERIFY(pass());
            QVERIFY(pass());
            lines = capture.lines();
        }
        QCOMPARE(lines, QStringList(3, QStringLiteral("Polling error: no session manager")));
        // A failed request is not taken as an empty session list: A and B stay known and no
        // REMOVED is sent.
        QVERIFY(_recorder->take_sources().isEmpty());
        QVERIFY(_recorder->take_metas().isEmpty());

        _platform->set_manager_failure(QString());
        // The first good pass compares with the sessions known before the failure, so A's
        // disappearance is told now.
        _platform->set_sessions({_session_b});
        QVERIFY(pass());
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"REMOVED A.app 'Player A' active", "CHANGED B.app 'B.app' active"}));
    }

    // A is examined before B. Its pause is already found when B throws, and it is still reported
    // although the pass ends in an error.
    void failure_mid_pass_keeps_what_was_found() {
        QVERIFY(start_with_a_and_b());
        _session_a->set_status(PlaybackStatus::Paused);
        _session_b->set_failure(QStringLiteral("session went away"));
        QStringList lines;
        {
            StdoutCapture capture;
            QVERIFY(pass());
            lines = capture.lines();
        }
        QCOMPARE(lines, QStringList({"Polling error: session went away"}));
        QCOMPARE(_recorder->take_metas(), QStringList({"Song A|Artist of A.app|-|paused"}));
    }

    void duplicate_ids_count_once() {
        make_controller();
        // Same id as A but with another state and title. Only one ADDED is expected for the two.
        auto twin = session("A.app", PlaybackStatus::Paused, "Other A");
        _platform->set_sessions({_session_a, twin});
        QVERIFY(pass());
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"ADDED A.app 'Player A'", "CHANGED A.app 'Player A' active"}));
        _recorder->take_metas();

        twin->set_status(PlaybackStatus::Playing); // only the first of an id is compared
        twin->set_timeline(5, 10);
        QVERIFY(pass());
        QVERIFY(_recorder->take_sources().isEmpty());
        QVERIFY(_recorder->take_metas().isEmpty());
    }

    void session_failing_when_added_is_skipped() {
        make_controller();
        _session_b->set_failure(QStringLiteral("access denied"));
        // The failing session stands first, which shows that the loop goes on to A after it.
        _platform->set_sessions({_session_b, _session_a});
        // ignoreMessage keeps the expected warning from failing the case, and itself fails the
        // case if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Media session update failed: access denied")));
        QVERIFY(pass());
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"ADDED A.app 'Player A'", "CHANGED A.app 'Player A' active"}));
    }

    // The commands are checked without another pass: exec_command has handed them over by the time
    // it returns true.
    void commands_go_to_the_active_session() {
        QVERIFY(start_with_a_and_b());
        QVERIFY(_controller->exec_command(AudioCommand::PLAY_PAUSE));
        QVERIFY(_controller->exec_command(AudioCommand::NEXT_SONG));
        QVERIFY(_controller->exec_command(AudioCommand::PREV_SONG));
        QCOMPARE(_session_a->commands(), QStringList({"toggle", "next", "previous"}));
        QVERIFY(_session_b->commands().isEmpty());
    }

    void commands_without_active_session() {
        QVERIFY(start_with_a_and_b(Mode::SWITCH_PLAYER_AUTO, QStringLiteral("A.app,B.app")));
        QCOMPARE(_controller->active_player(), nullptr);
        // With nobody to send to, the command is dropped and the result is still true; false is
        // kept for a command that failed.
        QVERIFY(_controller->exec_command(AudioCommand::PLAY_PAUSE));
        QVERIFY(_session_a->commands().isEmpty());
        QVERIFY(_session_b->commands().isEmpty());
        QCOMPARE(_controller->get_meta_data(), std::nullopt);
    }

    void failing_command_reports_false() {
        QVERIFY(start_with_a_and_b());
        _session_a->set_failure(QStringLiteral("player busy"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("player busy")));
        QVERIFY(!_controller->exec_command(AudioCommand::NEXT_SONG));
        QVERIFY(_session_a->commands().isEmpty());
    }

    void commands_from_another_thread() {
        QVERIFY(start_with_a_and_b());
        // Sends commands while this thread runs a pass, so both use the controller at once. All 20
        // must reach A, which stays active when it pauses because B is paused too.
        std::thread listener([this] {
            for (int i = 0; i < 20; ++i)
                _controller->exec_command(AudioCommand::NEXT_SONG);
        });
        _session_a->set_status(PlaybackStatus::Paused);
        QVERIFY(pass());
        listener.join();
        QCOMPARE(_session_a->commands().size(), 20);
        QCOMPARE(_recorder->take_metas(), QStringList({"Song A|Artist of A.app|-|paused"}));
    }

    void session_without_properties_has_no_meta() {
        _session_a->set_properties(std::nullopt);
        make_controller();
        _platform->set_sessions({_session_a});
        QVERIFY(pass());
        // The missing properties are reported once as "absent" instead of being passed over in
        // silence.
        QCOMPARE(_recorder->take_metas(), QStringList({"absent"}));
        QCOMPARE(_controller->get_meta_data(), std::nullopt);
    }

    void selecting_and_blocking_by_name() {
        QVERIFY(start_with_a_and_b());
        QVERIFY(_controller->set_active_player_by_name(QStringLiteral("B.app")));
        // An unknown id returns false and leaves B active, so only one CHANGED event is expected
        // for the two calls.
        QVERIFY(!_controller->set_active_player_by_name(QStringLiteral("C.app")));
        QCOMPARE(_recorder->take_sources(), QStringList({"CHANGED B.app 'B.app' active"}));
        // Returns false because B is now blocked. B also loses its active mark, and A is not
        // chosen in its place within this call, so the metadata turns absent.
        QVERIFY(!_controller->allow_player(QStringLiteral("B.app"), true));
        QCOMPARE(_recorder->take_sources(), QStringList({"CHANGED B.app 'B.app' blocked"}));
        QCOMPARE(_recorder->take_metas(),
                 QStringList({"Song B|Artist of B.app|-|paused", "absent"}));
    }

    // A player that stops answering holds neither the caller of a reading nor
    // that of a command longer than the bound; a late command still arrives.
    void silent_session_gives_no_record_and_fails_its_command() {
        // The bound is cut from 10 s to 50 ms because this case waits it out twice.
        make_controller(Mode::SWITCH_PLAYER_AUTO, QString(), 0ms, 50ms);
        _platform->set_sessions({_session_a});
        QVERIFY(pass());
        _recorder->take_metas();
        _session_a->hold_answers();
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral(
                              "^Media session A.app gave no properties: no answer within 50 ms")));
        QCOMPARE(_controller->get_meta_data(), std::nullopt);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Media session command failed: no answer within")));
        QVERIFY(!_controller->exec_command(AudioCommand::NEXT_SONG));
        QVERIFY(_session_a->commands().isEmpty());
        _session_a->release_answers();
        // False from exec_command means only that no answer came in time. The command is still
        // delivered once the session answers, hence the retrying comparison.
        QTRY_COMPARE(_session_a->commands(), QStringList({"next"}));
    }

    // The platform never hands the poll its manager: the controller still goes
    // within the bound, and the poll, answered later, leaves it alone.
    void destruction_leaves_a_silent_poll_behind() {
        make_controller(Mode::SWITCH_PLAYER_AUTO, QString(), 0ms, 50ms);
        // Makes sure the poll is already inside its request; otherwise the destructor might find
        // nothing to wait for.
        QVERIFY(_platform->wait_for_request());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "did not answer within 50 ms; leaving their poll behind")));
        _controller.reset();
        // Gives the late poll something to report, so the empty source list at the end means
        // something.
        _platform->set_sessions({_session_a});
        _platform->release();
        // Waits until the abandoned poll has really received its manager, after the controller is
        // gone.
        QTRY_COMPARE(_platform->managers_given(), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(_recorder->take_sources(), QStringList());
    }

    void destruction_ends_the_wait_between_passes() {
        // Released beforehand so that the fake doesn't hold the poll; what the destructor has to
        // interrupt is the one-hour pause.
        _platform->release();
        make_controller(Mode::SWITCH_PLAYER_AUTO, QString(), 1h);
        _controller.reset(); // must not wait for the next pass
    }

    // A build without the Windows Runtime adapter: the absence is told once,
    // not on every pass of the once-a-second poll, and no player appears.
    void unavailable_platform_says_so_once() {
        struct CountingPlatform : UnavailableMediaPlatform {
            // Atomic because the poll's thread counts while the test's thread reads.
            std::atomic_int requests{0};
            Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override {
                ++requests;
                return UnavailableMediaPlatform::request_session_manager();
            }
        };
        auto platform = std::make_shared<CountingPlatform>();
        _prefs = std::make_unique<Prefs>(QDir(_dir->path()).filePath(QStringLiteral("prefs.ini")));
        WinAudioController::Options options;
        options.poll_interval = 1ms;
        options.cache_folder = QDir(_dir->path()).filePath(QStringLiteral("covers"));
        // Covers exactly one message. A second warning would meet failOnWarning and fail the case.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unavailable")));
        _controller = std::make_unique<WinAudioController>(*_prefs, platform, options);
        _recorder = std::make_unique<Recorder>();
        _recorder->connect_to(*_controller);
        QVERIFY(_controller->start());
        // Five requests show that the poll kept running after the one warning.
        QTRY_VERIFY(platform->requests >= 5);
        _controller.reset();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(_recorder->take_sources(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWinAudioController)
#include "tst_win_audio_controller.moc"
