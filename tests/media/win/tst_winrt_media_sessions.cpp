// The media session controller on the Windows Runtime adapter, end to end:
// the adapter activates the session manager's class through combase, which
// loads the scripted session manager the wine suite registered for it
// (tav_scripted_sessions.dll, scripted_sessions.h). This test loads the same
// DLL first, so it drives the very script the adapter reads.
#include "controller_recorder.h"
#include "media/win/win_audio_controller.h"
#include "media/win/winrt_media_platform.h"
#include "prefs/prefs.h"
#include "scripted_sessions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <atomic>
#include <optional>

using namespace std::chrono_literals;
using Mode = BaseAudioController::Mode;

namespace {

// A tiny PNG, as a cover.
const QByteArray cover_bytes = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");

// Windows Runtime time spans count units of 100 ns, ten million to a second. The cast comes before
// the multiplication because 215 s already gives 2,150,000,000, more than a 32-bit int can hold.
constexpr std::int64_t seconds(int s) {
    return std::int64_t(s) * 10'000'000;
}

// The adapter, counting the poll's requests for the session manager.
class CountingPlatform : public MediaPlatform {
public:
    // Wraps another platform and passes every call on, so the controller behaves as it would with
    // the adapter alone.
    explicit CountingPlatform(std::shared_ptr<MediaPlatform> inner) : _inner(std::move(inner)) {}
    Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override {
        ++requests;
        return _inner->request_session_manager();
    }
    QString app_display_name(const QString &id) override { return _inner->app_display_name(id); }
    // Written by the poll and read by the test while the poll is running, hence atomic.
    std::atomic_int requests{0};

private:
    const std::shared_ptr<MediaPlatform> _inner;
};

} // namespace

class TestWinrtMediaSessions : public QObject {
    Q_OBJECT

    struct Script {
        // The pointers are filled by name in initTestCase and stay null until then.
        TavScriptReset reset = nullptr;
        TavScriptSetSession set_session = nullptr;
        TavScriptRemoveSession remove_session = nullptr;
        TavScriptHoldManager hold_manager = nullptr;
        TavScriptHoldSession hold_session = nullptr;
        TavScriptTakeCommands take_commands = nullptr;
        TavScriptThumbnailOpens thumbnail_opens = nullptr;
        TavScriptLiveObjects live_objects = nullptr;
    } _script;
    // A case that holds requests leaves them, and what they hold, behind.
    bool _holds = false;
    // The number of live objects at the start of the case, which cleanup() expects to see again.
    int _live_at_start = 0;

    std::optional<QTemporaryDir> _dir;
    std::unique_ptr<Prefs> _prefs;
    std::unique_ptr<WinAudioController> _controller;
    std::unique_ptr<Recorder> _recorder;
    // Taking the commands empties the script's own list, so the ones already seen are gathered
    // here.
    QStringList _commands;

    // Adds a session, or changes the one that already has this id. The cases use status 4 for
    // playing and 5 for paused. The casts rely on wchar_t being 16 bits wide on Windows, the same
    // as QString's units.
    void set_session(const QString &id, const QString &title, const QString &artist, int status,
                     int end_seconds, const QByteArray &cover = QByteArray()) {
        _script.set_session(reinterpret_cast<const wchar_t *>(id.utf16()),
                            reinterpret_cast<const wchar_t *>(title.utf16()),
                            reinterpret_cast<const wchar_t *>(artist.utf16()), L"", status, 0,
                            seconds(end_seconds),
                            reinterpret_cast<const unsigned char *>(cover.constData()),
                            unsigned(cover.size()));
    }

    // Every command the scripted sessions received so far.
    QStringList commands() {
        wchar_t text[4096];
        // Returns the number of characters written, which sets the length of the text; the
        // commands in it are separated by newlines.
        const unsigned n = _script.take_commands(text, unsigned(std::size(text)));
        _commands += QString::fromWCharArray(text, int(n)).split(u'\n', Qt::SkipEmptyParts);
        return _commands;
    }

    // The default platform is the real adapter with its standard class. Cases that count requests
    // or need another class pass their own.
    void make_controller(std::shared_ptr<MediaPlatform> platform = make_winrt_media_platform(),
                         std::chrono::milliseconds call_timeout = 2s) {
        _prefs = std::make_unique<Prefs>(QDir(_dir->path()).filePath(QStringLiteral("prefs.ini")));
        _prefs->set(PrefsKey::SOURCES_MODE, QString::number(int(Mode::SWITCH_PLAYER_AUTO)));
        WinAudioController::Options options;
        // The poll runs freely at this pace and isn't stepped by the test, so cases wait for a
        // result instead of counting passes.
        options.poll_interval = 20ms;
        options.meta_delay = 0ms;
        options.call_timeout = call_timeout;
        options.cache_folder = QDir(_dir->path()).filePath(QStringLiteral("covers"));
        _controller =
            std::make_unique<WinAudioController>(*_prefs, std::move(platform), options);
        _recorder = std::make_unique<Recorder>();
        // Connected before start(), so the first events are recorded too.
        _recorder->connect_to(*_controller);
        QVERIFY(_controller->start());
    }

    // Delivers what the poll reported to this thread, until `done`.
    template <typename Done> [[nodiscard]] bool wait_until(Done done) {
        // Returns false after 10 s, so a result that never comes fails the case instead of hanging
        // it. The condition is tested before anything is delivered: if it already holds, nothing
        // more is fetched.
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.hasExpired(10000))
                return false;
            QCoreApplication::sendPostedEvents();
            // Metadata is read after the handlers have run, so the posted events are delivered
            // first and the readings they led to are waited for here.
            _controller->wait_for_meta_readings();
            QTest::qWait(10);
        }
        return true;
    }

private Q_SLOTS:
    // Runs once before all cases. If it fails, Qt Test runs none of them, so no case calls through
    // a null pointer.
    void initTestCase() {
        const QString dll = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("tav_scripted_sessions.dll"));
        // Loaded by its full path next to the test program. Nothing unloads it, so the pointers
        // resolved below stay valid for the whole run.
        HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t *>(dll.utf16()));
        QVERIFY2(module, qPrintable(dll));
        // Takes the pointer type from the field it fills, so one lambda serves all eight
        // signatures.
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                reinterpret_cast<void *>(GetProcAddress(module, name)));
            return function != nullptr;
        };
        QVERIFY(resolve(_script.reset, "tav_script_reset"));
        QVERIFY(resolve(_script.set_session, "tav_script_set_session"));
        QVERIFY(resolve(_script.remove_session, "tav_script_remove_session"));
        QVERIFY(resolve(_script.hold_manager, "tav_script_hold_manager"));
        QVERIFY(resolve(_script.hold_session, "tav_script_hold_session"));
        QVERIFY(resolve(_script.take_commands, "tav_script_take_commands"));
        QVERIFY(resolve(_script.thumbnail_opens, "tav_script_thumbnail_opens"));
        QVERIFY(resolve(_script.live_objects, "tav_script_live_objects"));
    }

    void init() {
        _dir.emplace();
        QVERIFY(_dir->isValid());
        // The script lives in the DLL and outlasts a case, so it is emptied before the objects are
        // counted below.
        _script.reset();
        _commands.clear();
        _holds = false;
        // Counted before the controller exists, so whatever the adapter takes later shows up as a
        // difference.
        _live_at_start = _script.live_objects();
    }

    // Every reference the adapter was given is released once the
    // controller is gone.
    void cleanup() {
        // Goes first because the adapter's references are released with it, and the count below
        // depends on that.
        _controller.reset();
        _recorder.reset();
        _prefs.reset();
        // Skipped when a case holds requests, since those keep objects alive, and after a failure,
        // where the count would only add noise. The comparison retries because the last releases
        // may come a little later.
        if (!_holds && !QTest::currentTestFailed())
            QTRY_COMPARE(_script.live_objects(), _live_at_start);
        _script.reset();
    }

    // Sessions come and go; their texts arrive whole, whatever their script.
    void sessions_appear_and_vanish() {
        // Mixes accents, Japanese and an emoji that takes two UTF-16 units, so a text cut short or
        // converted through a narrow code page would differ.
        const QString title = QStringLiteral("Für Élise — 夜の曲 🎹");
        set_session(QStringLiteral("A.app"), title, QStringLiteral("Ludwig ☆"), 4, 215);
        make_controller();
        // The metadata comes after the source events, so waiting for it means both lists are
        // complete.
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"ADDED A.app 'A.app'", "CHANGED A.app 'A.app' active"}));
        QCOMPARE(_recorder->take_metas(), QStringList({title + "|Ludwig ☆|-|playing"}));

        set_session(QStringLiteral("B.app"), QStringLiteral("Song B"), QStringLiteral("Band B"), 5,
                    100);
        // B is paused and A is playing, so B is only added and no CHANGED follows.
        QVERIFY(wait_until([&] { return !_recorder->sources().isEmpty(); }));
        QCOMPARE(_recorder->take_sources(), QStringList({"ADDED B.app 'B.app'"}));

        _script.remove_session(L"A.app");
        // Waits for two events, because the removal of A and the choice of B are separate records
        // and a check after the first would be too early.
        QVERIFY(wait_until([&] { return _recorder->sources().size() >= 2; }));
        QCOMPARE(_recorder->take_sources(),
                 QStringList({"REMOVED A.app 'A.app' active", "CHANGED B.app 'B.app' active"}));
        // B's metadata is read after the source events, so it needs a wait of its own.
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        QCOMPARE(_recorder->take_metas(), QStringList({"Song B|Band B|-|paused"}));
    }

    // A new title alone is not a new track; with a new timeline it is.
    void playback_and_timeline_changes() {
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 4, 200);
        make_controller();
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        _recorder->take_metas();

        // Only the status differs, 4 to 5, which is enough for a new record with the same track.
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 5, 200);
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        QCOMPARE(_recorder->take_metas(), QStringList({"One|Band|-|paused"}));

        // The title changes first and the end moves from 200 to 180 in a second call. The poll may
        // run in between or see both at once; either way a single record is expected, since the
        // title alone isn't noticed.
        set_session(QStringLiteral("A.app"), QStringLiteral("Two"), QStringLiteral("Band"), 5, 200);
        set_session(QStringLiteral("A.app"), QStringLiteral("Two"), QStringLiteral("Band"), 5, 180);
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        QCOMPARE(_recorder->take_metas(), QStringList({"Two|Band|-|paused"}));
    }

    void commands_reach_the_session() {
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 4, 200);
        // Added second and paused, so A is the active session and none of the commands below may
        // go to B.
        set_session(QStringLiteral("B.app"), QStringLiteral("Other"), QStringLiteral("Band"), 5, 90);
        make_controller();
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        QVERIFY(_controller->exec_command(AudioCommand::PLAY_PAUSE));
        QVERIFY(_controller->exec_command(AudioCommand::NEXT_SONG));
        QVERIFY(_controller->exec_command(AudioCommand::PREV_SONG));
        QCOMPARE(commands(), QStringList({"A.app TogglePlayPause", "A.app SkipNext",
                                          "A.app SkipPrevious"}));
    }

    // The cover travels through the thumbnail stream into the cache, once.
    void cover_read_through_the_stream_and_cached() {
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 4, 200,
                    cover_bytes);
        make_controller();
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        // A second reading of the same track, after the one that gave the recorder its record. The
        // count of one opening below shows that it took the cover from the cache.
        const auto meta = _controller->get_meta_data();
        QVERIFY(meta && meta->cover_file);
        QFile cover(*meta->cover_file);
        QVERIFY(cover.open(QIODevice::ReadOnly));
        QCOMPARE(cover.readAll(), cover_bytes);
        QCOMPARE(_script.thumbnail_opens(), 1);

        // Paused and playing again: the same track, its cover from the cache.
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 5, 200,
                    cover_bytes);
        // The first record was left in the list, so the pause is there once the size reaches two.
        QVERIFY(wait_until([&] { return _recorder->metas().size() >= 2; }));
        QCOMPARE(_recorder->metas().last(),
                 QStringLiteral("One|Band|%1|paused").arg(QFileInfo(*meta->cover_file).fileName()));
        QCOMPARE(_script.thumbnail_opens(), 1);
    }

    // A session whose requests never complete holds neither a reading nor a
    // command past the bound.
    void session_that_never_answers() {
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 4, 200);
        // A bound of 200 ms keeps the case short, as the command below waits it out.
        make_controller(make_winrt_media_platform(), 200ms);
        // A has to be known and active before it stops answering, or the command would have no
        // target.
        QVERIFY(wait_until([&] { return !_recorder->metas().isEmpty(); }));
        // Set before the hold itself, so cleanup() skips the object count even if a later check
        // ends the case early.
        _holds = true;
        _script.hold_session(L"A.app", 1);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Media session command failed")));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!_controller->exec_command(AudioCommand::NEXT_SONG));
        // Ten times the bound: room for a slow machine, yet far from a wait without end.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(commands(), QStringList());
    }

    // The manager's request never completes: no player, and the controller
    // still goes within its bound.
    void manager_request_that_never_completes() {
        _holds = true;
        // Held before the controller starts, so the very first request already gets no answer.
        _script.hold_manager(1);
        set_session(QStringLiteral("A.app"), QStringLiteral("One"), QStringLiteral("Band"), 4, 200);
        auto platform = std::make_shared<CountingPlatform>(make_winrt_media_platform());
        make_controller(platform, 200ms);
        // Without this wait the controller could be destroyed before the poll had asked, and the
        // expected warning would not come.
        QTRY_VERIFY(platform->requests >= 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(_recorder->take_sources(), QStringList());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not answer")));
        QElapsedTimer timer;
        timer.start();
        // Has to give up on the hanging request after 200 ms and say so in the warning announced
        // above.
        _controller.reset();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    // A class nobody registered: no sessions, and the reason said once.
    void class_not_registered() {
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Media sessions are unavailable: activating "
                                              "Tavelorium.Test.NotRegistered failed: 0x80040154")));
        // The class name is the only difference from the default adapter, so activation is the
        // step that fails.
        auto platform = std::make_shared<CountingPlatform>(
            make_winrt_media_platform(L"Tavelorium.Test.NotRegistered"));
        make_controller(platform);
        // The counter goes up before each request is passed on, so a value of three means that at
        // least two earlier requests have been made and the poll went on after them.
        QTRY_VERIFY(platform->requests >= 3); // said once, not once a pass
        QCoreApplication::sendPostedEvents();
        QCOMPARE(_recorder->take_sources(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWinrtMediaSessions)
#include "tst_winrt_media_sessions.moc"
