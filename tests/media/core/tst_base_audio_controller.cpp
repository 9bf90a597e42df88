/*
 * Runs the controller's rules for choosing, following and reporting the active player against fake
 * players and a temporary preferences file. A test builds a Fixture, usually fills it with
 * start_with(), then fires player events or calls by hand and compares the signals logged, in
 * order, with an expected list. An extra, missing or reordered signal therefore fails a test just
 * as a wrong active player does. The player's fields have to be set before the event is fired,
 * because the controller asks the player for its state while handling it.
 */
#include "fake_media_player.h"
#include "media/core/base_audio_controller.h"
#include "media_events.h"
#include "prefs/prefs.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using media_events::meta_text;
using media_events::source_text;

namespace {

using Mode = BaseAudioController::Mode;

// A controller on a private preferences file, with every signal written to a
// log in emission order.
struct Fixture {
    explicit Fixture(const QMap<PrefsKey, QString> &stored = {}) {
        // The stored values go in before the controller is built, because it takes its mode and
        // block list from them. The signals are connected last, so this seeding appears in neither
        // log nor writes.
        store = std::make_unique<Prefs>(dir.filePath(QStringLiteral("prefs.ini")));
        for (auto it = stored.begin(); it != stored.end(); ++it)
            store->set(it.key(), it.value());
        ctl = std::make_unique<FakeAudioController>(*store);
        QObject::connect(
            ctl.get(), &BaseAudioController::source_changed,
            [this](const AudioSource &s, AudioSource::Action a) { log.append(source_text(s, a)); });
        QObject::connect(ctl.get(), &BaseAudioController::meta_changed,
                         [this](const OptionalAudioMeta &m) { log.append(meta_text(m)); });
        QObject::connect(store.get(), &Prefs::changed,
                         [this](const PrefsOption &o) { writes.append(o.value); });
    }

    // Players a, b, c... known from start; the first allowed one is active.
    void start_with(const QStringList &ids, const QStringList &blocked = {}) {
        for (const QString &id : ids)
            players[id] = ctl->add(id);
        // Blocking comes after add(), since allow_player() ignores a name that no player has, and
        // before manage_player(), so that a blocked player is not made active on the way.
        for (const QString &id : blocked)
            ctl->allow_player(id, true);
        for (const QString &id : ids)
            ctl->manage_player(players[id]);
        // Forgets the signals and writes of the setup, so a test sees only what it causes itself.
        log.clear();
        writes.clear();
    }

    QString active() const {
        const MediaPlayerPtr p = ctl->active_player();
        return p ? p->name() : QStringLiteral("none");
    }

    QTemporaryDir dir;
    std::unique_ptr<Prefs> store;
    // Declared after store so that it is destroyed first, while the preferences it works on still
    // exist; dir comes before both and outlives them.
    std::unique_ptr<FakeAudioController> ctl;
    // One player for each identifier. A second instance with the same name, as in
    // set_active_player_by_name(), has to be kept by the test itself.
    QMap<QString, std::shared_ptr<FakeMediaPlayer>> players;
    // A source entry is the action and the name, followed by * if the player is active or ! if it
    // is blocked, as in "CHANGED b*". A record is "meta" with the title and the play state if
    // there is one, or "meta none".
    QStringList log;
    // The value of each option written, in order, including writes that leave the value as it was.
    QStringList writes;
};

} // namespace

class TestBaseAudioController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mode_from_preferences_data();
    void mode_from_preferences();
    void set_mode_stores_and_changes_no_player();
    void disallow_list_from_preferences_data();
    void disallow_list_from_preferences();
    void allow_player_stores_the_list();
    void allow_player_unknown_name();
    void blocking_and_allowing_move_the_active_player();
    void appearing_players_data();
    void appearing_players();
    void vanishing_active_player_data();
    void vanishing_active_player();
    void vanishing_other_player();
    void playing_data();
    void playing();
    void pause_and_metadata_of_active_only();
    void set_active_player_by_name();
    void get_meta_data_play_state_data();
    void get_meta_data_play_state();
    void exec_command();
    void emit_current_sources_in_platform_order();
    void trigger_data_signal_resends_the_record();
};

void TestBaseAudioController::mode_from_preferences_data() {
    QTest::addColumn<QString>("stored"); // null: key absent
    QTest::addColumn<int>("mode");
    // Anything but 1, 2 or 3 falls back to the automatic mode: 0 and 7 are out of range, and 2.5
    // is not a whole number.
    QTest::newRow("absent") << QString() << int(Mode::SWITCH_PLAYER_AUTO);
    QTest::newRow("abc") << "abc" << int(Mode::SWITCH_PLAYER_AUTO);
    QTest::newRow("0") << "0" << int(Mode::SWITCH_PLAYER_AUTO);
    QTest::newRow("7") << "7" << int(Mode::SWITCH_PLAYER_AUTO);
    QTest::newRow("2.5") << "2.5" << int(Mode::SWITCH_PLAYER_AUTO);
    QTest::newRow("1") << "1" << int(Mode::SWITCH_PLAYER_AUTO);
    QTest::newRow("2") << "2" << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT);
    QTest::newRow("3") << "3" << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT);
}

void TestBaseAudioController::mode_from_preferences() {
    QFETCH(QString, stored);
    QFETCH(int, mode);
    QMap<PrefsKey, QString> values;
    // A null string stands for a key that was never written, so it must not be stored.
    if (!stored.isNull())
        values[PrefsKey::SOURCES_MODE] = stored;
    Fixture f(values);
    QCOMPARE(int(f.ctl->mode()), mode);
    QVERIFY(f.ctl->is_mode(Mode(mode)));
}

void TestBaseAudioController::set_mode_stores_and_changes_no_player() {
    Fixture f;
    f.start_with({"a", "b"});
    // In automatic mode a paused active player gives way to one that starts playing. With a
    // paused, the refusal below can only come from the new mode.
    f.players["a"]->state = false;
    f.ctl->set_mode(Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT);
    QCOMPARE(f.store->get_raw(PrefsKey::SOURCES_MODE), QStringLiteral("3"));
    QVERIFY(f.ctl->is_mode(Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT));
    QCOMPARE(f.log, QStringList());
    QCOMPARE(f.active(), "a");
    // The new mode governs the next event: no take-over any more.
    f.players["b"]->state = true;
    f.ctl->on_player_playing(f.players["b"]);
    QCOMPARE(f.active(), "a");
    // And it is what a new controller on the same file reads.
    FakeAudioController again(*f.store);
    QVERIFY(again.is_mode(Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT));
}

void TestBaseAudioController::disallow_list_from_preferences_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("absent") << QString() << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blank") << "   " << QStringList();
    // Blanks are stripped once from the whole text and not from each piece: " a,b " gives "a" and
    // "b", but "a , b" gives "a " and " b".
    QTest::newRow("surrounding blanks stripped") << " a,b " << QStringList{"a", "b"};
    QTest::newRow("empty piece kept") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("inner blanks kept") << "a , b" << QStringList{"a ", " b"};
    QTest::newRow("one") << "vlc" << QStringList{"vlc"};
}

void TestBaseAudioController::disallow_list_from_preferences() {
    QFETCH(QString, stored);
    QFETCH(QStringList, list);
    QMap<PrefsKey, QString> values;
    if (!stored.isNull())
        values[PrefsKey::DISALLOWED_PLAYERS] = stored;
    Fixture f(values);
    QCOMPARE(f.ctl->get_disallowed_players(), list);
    QCOMPARE(f.ctl->disallowed_players(), list);
    for (const QString &name : list)
        QVERIFY(!f.ctl->is_player_allowed(name));
    QVERIFY(f.ctl->is_player_allowed(QStringLiteral("other")));
}

void TestBaseAudioController::allow_player_stores_the_list() {
    Fixture f({{PrefsKey::DISALLOWED_PLAYERS, QStringLiteral("x")}});
    f.start_with({"a", "b"});

    // The second argument is true to block. The result says whether the player is allowed
    // afterwards, so a successful block returns false.
    QCOMPARE(f.ctl->allow_player("b", true), false);
    QCOMPARE(f.ctl->allow_player("b", true), false);
    QCOMPARE(f.store->get_raw(PrefsKey::DISALLOWED_PLAYERS), QStringLiteral("x,b"));
    // Blocking b again adds no second entry, yet the list is written both times.
    QCOMPARE(f.writes, (QStringList{"x,b", "x,b"}));

    // Allowing a player that is not on the list still rewrites the list.
    f.writes.clear();
    QCOMPARE(f.ctl->allow_player("a", false), true);
    QCOMPARE(f.writes, QStringList{"x,b"});

    QCOMPARE(f.ctl->allow_player("b", false), true);
    QCOMPARE(f.store->get_raw(PrefsKey::DISALLOWED_PLAYERS), QStringLiteral("x"));
    // Case matters: "B" is another name, and no player has it.
    QCOMPARE(f.ctl->allow_player("B", true), false);
    QCOMPARE(f.store->get_raw(PrefsKey::DISALLOWED_PLAYERS), QStringLiteral("x"));
}

void TestBaseAudioController::allow_player_unknown_name() {
    Fixture f({{PrefsKey::DISALLOWED_PLAYERS, QStringLiteral("x")}});
    f.start_with({"a"});
    // x is on the list but no player has that name, so even allowing it changes nothing: the
    // result is false, nothing is written and x stays blocked.
    QCOMPARE(f.ctl->allow_player("x", false), false);
    QCOMPARE(f.ctl->allow_player("nobody", true), false);
    QCOMPARE(f.writes, QStringList());
    QCOMPARE(f.log, QStringList());
    QVERIFY(!f.ctl->is_player_allowed("x"));
}

void TestBaseAudioController::blocking_and_allowing_move_the_active_player() {
    Fixture f;
    f.start_with({"a", "b"});
    QCOMPARE(f.ctl->allow_player("a", true), false);
    // The active player is given up first, which sends the empty record; the row is updated after
    // that, so it no longer carries the *.
    QCOMPARE(f.log, (QStringList{"meta none", "CHANGED a!"}));
    QCOMPARE(f.active(), "none");

    // A blocked player cannot be picked.
    f.log.clear();
    // True means that a player with this name exists, not that it became active.
    QVERIFY(f.ctl->set_active_player_by_name("a"));
    QCOMPARE(f.active(), "none");
    QCOMPARE(f.log, QStringList());

    // Allowing one while none is active makes it active.
    QCOMPARE(f.ctl->allow_player("b", false), true);
    // Two updates of the same row: activation sends the first together with the record, and the
    // change of permission sends the last.
    QCOMPARE(f.log, (QStringList{"CHANGED b*", "meta b", "CHANGED b*"}));
    QCOMPARE(f.active(), "b");

    // Allowing another while one is active leaves the active one.
    f.log.clear();
    QCOMPARE(f.ctl->allow_player("a", false), true);
    QCOMPARE(f.log, QStringList{"CHANGED a"});
    QCOMPARE(f.active(), "b");

    // Blocking a player that is not active only updates its row.
    f.log.clear();
    QCOMPARE(f.ctl->allow_player("a", true), false);
    QCOMPARE(f.log, QStringList{"CHANGED a!"});
    QCOMPARE(f.active(), "b");
}

void TestBaseAudioController::appearing_players_data() {
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<bool>("first_answers");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("watched");

    // The row is announced before the player is made active, so a is first listed plain and then
    // changed to a*.
    QTest::newRow("first becomes active, second only listed")
        << QStringList() << true << QStringList{"ADDED a", "CHANGED a*", "meta a", "ADDED b"} << "a"
        << 2;
    // A blocked player is still watched, hence 2: it can be allowed later and its events must
    // arrive then.
    QTest::newRow("blocked first is listed but not active")
        << QStringList{"a"} << true << QStringList{"ADDED a!", "ADDED b", "CHANGED b*", "meta b"}
        << "b" << 2;
    // A player that does not answer when it appears keeps its row but is not watched, so only b
    // counts.
    QTest::newRow("silent first keeps its row, never followed")
        << QStringList() << false << QStringList{"ADDED a", "ADDED b", "CHANGED b*", "meta b"}
        << "b" << 1;
}

void TestBaseAudioController::appearing_players() {
    QFETCH(QStringList, blocked);
    QFETCH(bool, first_answers);
    QFETCH(QStringList, log);
    QFETCH(QString, active);
    QFETCH(int, watched);

    // Without blocked players the join gives an empty text, which reads back as an empty list.
    Fixture f({{PrefsKey::DISALLOWED_PLAYERS, blocked.join(u',')}});
    auto a = std::make_shared<FakeMediaPlayer>("a");
    // Has to be set before appear(), which is when the player is asked.
    a->answers = first_answers;
    auto b = std::make_shared<FakeMediaPlayer>("b");
    f.ctl->appear(a);
    f.ctl->appear(b);
    QCOMPARE(f.log, log);
    QCOMPARE(f.active(), active);
    QCOMPARE(f.ctl->watched.size(), watched);
}

void TestBaseAudioController::vanishing_active_player_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<QStringList>("cannot_play");
    QTest::addColumn<QStringList>("silent");
    QTest::addColumn<QStringList>("log");

    const int AUTO = Mode::SWITCH_PLAYER_AUTO;
    const int SELECT = Mode::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT;
    const int WAIT = Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT;
    const QStringList none;

    // The removed row still carries the *, because it is sent while a is the active player; the
    // successor or the empty record follows.
    QTest::newRow("only player, auto") << AUTO << QStringList{"a"} << none << none << none
                                       << QStringList{"REMOVED a*", "meta none"};
    QTest::newRow("only player, wait") << WAIT << QStringList{"a"} << none << none << none
                                       << QStringList{"REMOVED a*", "meta none"};
    QTest::newRow("auto picks the next")
        << AUTO << QStringList{"a", "b", "c"} << none << none << none
        << QStringList{"REMOVED a*", "CHANGED b*", "meta b"};
    QTest::newRow("autoselect picks the next")
        << SELECT << QStringList{"a", "b", "c"} << none << none << none
        << QStringList{"REMOVED a*", "CHANGED b*", "meta b"};
    QTest::newRow("wait picks nobody") << WAIT << QStringList{"a", "b"} << none << none << none
                                       << QStringList{"REMOVED a*", "meta none"};
    QTest::newRow("autoselect with only blocked players left")
        << SELECT << QStringList{"a", "b", "c"} << QStringList{"b", "c"} << none << none
        << QStringList{"REMOVED a*", "meta none"};
    // b is blocked and c cannot play, so the search in platform order ends at d.
    QTest::newRow("skips blocked and can't-play players")
        << AUTO << QStringList{"a", "b", "c", "d"} << QStringList{"b"} << QStringList{"c"} << none
        << QStringList{"REMOVED a*", "CHANGED d*", "meta d"};
    // b passes the checks that pick a candidate but does not answer when it is to be activated.
    // The search is not resumed, so c stays inactive although it would do.
    QTest::newRow("first qualifying refuses: nobody, no second try")
        << SELECT << QStringList{"a", "b", "c"} << none << none << QStringList{"b"}
        << QStringList{"REMOVED a*", "meta none"};
}

void TestBaseAudioController::vanishing_active_player() {
    QFETCH(int, mode);
    QFETCH(QStringList, players);
    QFETCH(QStringList, blocked);
    QFETCH(QStringList, cannot_play);
    QFETCH(QStringList, silent);
    QFETCH(QStringList, log);

    Fixture f({{PrefsKey::SOURCES_MODE, QString::number(mode)}});
    f.start_with(players, blocked);
    // Guards the table itself: the rows mean nothing unless a is the player that vanishes while
    // active.
    QCOMPARE(f.active(), "a");
    for (const QString &id : cannot_play)
        f.players[id]->can = false;
    // The probe fails only now, when the player has stopped answering.
    for (const QString &id : silent)
        f.players[id]->answers = false;
    f.ctl->vanish(f.players["a"]);
    QCOMPARE(f.log, log);
    const QString last = log.last();
    // The last entry names the player expected to be active: mid(5) cuts off "meta ", so "meta d"
    // gives "d".
    QCOMPARE(f.active(), last == "meta none" ? QStringLiteral("none") : last.mid(5));
}

void TestBaseAudioController::vanishing_other_player() {
    // Mode 3 would leave nobody active if a went away. Losing b must not set that off, so only its
    // row goes.
    Fixture f({{PrefsKey::SOURCES_MODE, QStringLiteral("3")}});
    f.start_with({"a", "b"});
    f.ctl->vanish(f.players["b"]);
    QCOMPARE(f.log, QStringList{"REMOVED b"});
    QCOMPARE(f.active(), "a");
}

void TestBaseAudioController::playing_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("active_state"); // "playing", "paused", "stopped"
    QTest::addColumn<QString>("who");          // the player that starts playing
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("can_play");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("active");

    const int AUTO = Mode::SWITCH_PLAYER_AUTO;
    // The record is sent twice: once because b becomes active, and once for the playing event
    // itself, which by then concerns the active player.
    QTest::newRow("auto: take-over while active paused")
        << AUTO << "paused"
        << "b" << false << true << QStringList{"CHANGED b*", "meta b playing", "meta b playing"}
        << "b";
    QTest::newRow("auto: take-over while active stopped")
        << AUTO << "stopped"
        << "b" << false << true << QStringList{"CHANGED b*", "meta b playing", "meta b playing"}
        << "b";
    // What counts is whether the active player is playing at that moment; paused and stopped both
    // let another one take over.
    QTest::newRow("auto: no take-over while active plays")
        << AUTO << "playing"
        << "b" << false << true << QStringList() << "a";
    QTest::newRow("auto: blocked player does not take over")
        << AUTO << "paused"
        << "b" << true << true << QStringList() << "a";
    QTest::newRow("auto: player that can't play does not take over")
        << AUTO << "paused"
        << "b" << false << false << QStringList() << "a";
    QTest::newRow("autoselect: no take-over")
        << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_AUTOSELECT) << "paused"
        << "b" << false << true << QStringList() << "a";
    QTest::newRow("wait: no take-over") << int(Mode::ACTIVE_UNTIL_CLOSED_THEN_WAIT) << "paused"
                                        << "b" << false << true << QStringList() << "a";
    // No row changes when the active player starts, so a single record is sent.
    QTest::newRow("active starts playing")
        << AUTO << "paused"
        << "a" << false << true << QStringList{"meta a playing"} << "a";
}

void TestBaseAudioController::playing() {
    QFETCH(int, mode);
    QFETCH(QString, active_state);
    QFETCH(QString, who);
    QFETCH(bool, blocked);
    QFETCH(bool, can_play);
    QFETCH(QStringList, log);
    QFETCH(QString, active);

    Fixture f({{PrefsKey::SOURCES_MODE, QString::number(mode)}});
    f.start_with({"a", "b"}, blocked ? QStringList{"b"} : QStringList());
    // For "stopped" the state is left unset, which is neither playing nor paused.
    if (active_state != "stopped")
        f.players["a"]->state = active_state == "playing";
    auto p = f.players[who];
    p->can = can_play;
    // Set before the event, since the record sent for it reads the state from the player.
    p->state = true;
    f.ctl->on_player_playing(p);
    QCOMPARE(f.log, log);
    QCOMPARE(f.active(), active);
}

void TestBaseAudioController::pause_and_metadata_of_active_only() {
    Fixture f;
    f.start_with({"a", "b"});
    f.players["a"]->state = false;
    f.ctl->on_player_paused(f.players["a"]);
    // b is not active, so its pause leaves no trace in the log.
    f.ctl->on_player_paused(f.players["b"]);
    QCOMPARE(f.log, QStringList{"meta a paused"});

    // Metadata delivered with the event is sent as delivered: no play state.
    f.log.clear();
    AudioMeta delivered;
    delivered.song = QStringLiteral("new title");
    f.ctl->on_player_metadata(f.players["a"], delivered);
    f.ctl->on_player_metadata(f.players["b"], delivered);
    QCOMPARE(f.log, QStringList{"meta new title"});

    // Metadata read on the spot carries the current play state.
    f.log.clear();
    // Without a record in the call the controller reads one from the player, which is still paused
    // from the start of the test.
    f.ctl->on_player_metadata(f.players["a"]);
    f.ctl->on_player_metadata(f.players["b"]);
    QCOMPARE(f.log, QStringList{"meta a paused"});

    // With no player active none of them is sent.
    f.ctl->set_active_player(nullptr);
    f.log.clear();
    // Even in automatic mode a playing event does not fill an empty place: with nobody active, b
    // stays inactive.
    f.ctl->on_player_playing(f.players["b"]);
    f.ctl->on_player_paused(f.players["a"]);
    f.ctl->on_player_metadata(f.players["a"], delivered);
    QCOMPARE(f.log, QStringList());
    QCOMPARE(f.active(), "none");
}

void TestBaseAudioController::set_active_player_by_name() {
    Fixture f;
    f.start_with({"a", "b"});
    auto a2 = f.ctl->add("a"); // a second instance shares the identifier

    QVERIFY(!f.ctl->set_active_player_by_name("zzz"));
    QVERIFY(f.ctl->set_active_player_by_name("a")); // already active: nothing happens
    QCOMPARE(f.log, QStringList());

    // Only the newly active player is reported; no separate change is sent for a, which loses its
    // place.
    QVERIFY(f.ctl->set_active_player_by_name("b"));
    QCOMPARE(f.log, (QStringList{"CHANGED b*", "meta b"}));

    // Picking a shared identifier activates the first instance in order.
    QVERIFY(f.ctl->set_active_player_by_name("a"));
    // Compared as pointers because both instances have the same name, which active() could not
    // tell apart.
    QVERIFY(f.ctl->active_player() == f.players["a"]);
    QVERIFY(f.ctl->active_player() != a2);

    // A player that no longer answers is refused, but the call still succeeds.
    f.log.clear();
    f.players["b"]->answers = false;
    QVERIFY(f.ctl->set_active_player_by_name("b"));
    QCOMPARE(f.active(), "a");
    QCOMPARE(f.log, QStringList());
}

void TestBaseAudioController::get_meta_data_play_state_data() {
    // An int because the player's state has three values: -1 leaves it unset, and the record then
    // has no play state.
    QTest::addColumn<int>("state"); // -1 other, 0 paused, 1 playing
    QTest::addColumn<QString>("text");
    QTest::newRow("playing") << 1 << "meta a playing";
    QTest::newRow("paused") << 0 << "meta a paused";
    QTest::newRow("other") << -1 << "meta a";
}

void TestBaseAudioController::get_meta_data_play_state() {
    QFETCH(int, state);
    QFETCH(QString, text);
    Fixture f;
    // Before there is any player the record is empty, which also shows that asking for it needs no
    // active player.
    QCOMPARE(meta_text(f.ctl->get_meta_data()), "meta none");
    f.start_with({"a"});
    if (state >= 0)
        f.players["a"]->state = state == 1;
    QCOMPARE(meta_text(f.ctl->get_meta_data()), text);
}

void TestBaseAudioController::exec_command() {
    Fixture f;
    QVERIFY(f.ctl->exec_command(AudioCommand::NEXT_SONG)); // nobody to ask: nothing, no failure
    f.start_with({"a", "b"});
    QVERIFY(f.ctl->exec_command(AudioCommand::PLAY_PAUSE));
    QVERIFY(f.ctl->exec_command(AudioCommand::NEXT_SONG));
    QVERIFY(f.ctl->exec_command(AudioCommand::PREV_SONG));
    // All three commands reach the active player in the order given, and b gets none.
    QCOMPARE(f.players["a"]->commands,
             (QList<AudioCommand>{AudioCommand::PLAY_PAUSE, AudioCommand::NEXT_SONG,
                                  AudioCommand::PREV_SONG}));
    QVERIFY(f.players["b"]->commands.isEmpty());
    QCOMPARE(f.log, QStringList()); // the state comes back through the player's events

    // The player's own failure is passed on as the result, but it does not cost the player its
    // active place.
    f.players["a"]->command_ok = false;
    QVERIFY(!f.ctl->exec_command(AudioCommand::PLAY_PAUSE));
    QCOMPARE(f.active(), "a");
}

void TestBaseAudioController::emit_current_sources_in_platform_order() {
    Fixture f({{PrefsKey::DISALLOWED_PLAYERS, QStringLiteral("b")}});
    // Without players nothing is sent, not even an empty record, unlike trigger_data_signal()
    // below.
    f.ctl->emit_current_sources();
    QCOMPARE(f.log, QStringList());
    // Deliberately not alphabetical: the rows must come in the order in which the players were
    // added. b is blocked through the preferences, so it is marked ! although start_with() is
    // given no blocked names.
    f.start_with({"c", "b", "a"});
    f.ctl->emit_current_sources();
    QCOMPARE(f.log, (QStringList{"ADDED c*", "ADDED b!", "ADDED a"}));
}

void TestBaseAudioController::trigger_data_signal_resends_the_record() {
    Fixture f;
    f.ctl->trigger_data_signal();
    QCOMPARE(f.log, QStringList{"meta none"});
    f.start_with({"a"});
    f.players["a"]->state = true;
    // Called twice to show that an unchanged record is sent again and not held back as a
    // duplicate.
    f.ctl->trigger_data_signal();
    f.ctl->trigger_data_signal();
    QCOMPARE(f.log, (QStringList{"meta a playing", "meta a playing"}));
}

QTEST_GUILESS_MAIN(TestBaseAudioController)
#include "tst_base_audio_controller.moc"
