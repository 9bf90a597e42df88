#include "cover_image_bytes.h"
#include "fake_mpris_player.h"
#include "lab.h"
#include "mpv_tools.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

using namespace mpv_tools;

namespace {


bool write_file(const QString &path, const QByteArray &content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray read_file(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString captured(const QString &line, const QString &pattern) {
    return QRegularExpression(pattern).match(line).captured(1);
}

} // namespace

// The real app on the lab's app host following real mpv players on a private
// session bus; phone-sim on the phone host sees what reaches the phone and
// sends the phone's commands.
class TestMediaLab : public QObject {
    Q_OBJECT

    QTemporaryDir _media;
    QByteArray _small_cover; // 3000 bytes beside the "a" tracks
    QByteArray _big_cover;   // 1 MB beside the "big" track

    QString media(const QString &relative) const { return _media.filePath(relative); }
    QString bus() const { return lab::session_bus().address(); }

    // Starts phone-sim, which keeps the covers it receives in `covers`, and
    // the app; true once they are paired.
    static bool start_paired(lab::Process &phone, lab::Process &app, const QTemporaryDir &config,
                             const QTemporaryDir &covers) {
        return lab::start_phone(phone, {QStringLiteral("--covers"), covers.path()}) &&
               lab::start_app(app, config.path()) &&
               !phone.wait_for(QStringLiteral("^PAIRED"), 1, 8000).isEmpty();
    }

    // What is wrong with the cover the phone received: empty when exactly one
    // arrived, in `chunks` chunks, and the file the phone wrote holds `cover`.
    static QString cover_problem(lab::Process &phone, lab::Process &app, int chunks,
                                 const QByteArray &cover) {
        const QStringList done = phone.wait_for(QStringLiteral("^COVER_DONE"), 1, 8000);
        if (done.size() != 1)
            return QStringLiteral("%1 covers done; the app said:\n%2")
                .arg(done.size())
                .arg(app.lines().join(u'\n'));
        const QString expected =
            QStringLiteral("count=%1 bytes=%2 md5=%3")
                .arg(chunks)
                .arg(cover.size())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(cover, QCryptographicHash::Md5).toHex()));
        if (!done.first().contains(expected))
            return done.first() + QStringLiteral(" is not ") + expected;
        if (read_file(captured(done.first(), QStringLiteral("file=(\\S+)"))) != cover)
            return QStringLiteral("the phone's file differs from the cover");
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        if (!lab::in_lab())
            QSKIP("needs the network lab (tests/netlab/netlab run -- ...)");
        if (!tools_present())
            QSKIP("needs mpv, mpv-mpris, ffmpeg and playerctl");
        QVERIFY(_media.isValid());
        for (const char *d : {"a", "b", "big"})
            QVERIFY(QDir().mkpath(media(d)));
        QVERIFY(make_track(media("a/alpha.mp3"), "Alpha", "Artist A"));
        QVERIFY(make_track(media("a/alpha2.mp3"), "Alpha Two", "Artist A"));
        QVERIFY(make_track(media("b/beta.mp3"), "Beta", "Artist B"));
        QVERIFY(make_track(media("big/big.mp3"), "Big", "Artist C"));
        // The bytes go out unchanged whatever they are; mpv-mpris offers the
        // file by its name.
        _small_cover = cover_image_bytes(3000);
        _big_cover = cover_image_bytes(1000 * 1000);
        QVERIFY(write_file(media("a/cover.png"), _small_cover));
        QVERIFY(write_file(media("big/cover.jpg"), _big_cover));
    }

    void now_playing_commands_and_cover() {
        Mpv alpha, beta;
        QVERIFY(alpha.start({media("a/alpha.mp3"), media("a/alpha2.mp3")}, "Alpha", bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));

        // As soon as the link is direct, the phone gets the record and the cover.
        const QString meta_line = QStringLiteral("META len=\\d+ json=");
        QStringList metas = phone.wait_for(meta_line, 1, 8000);
        QVERIFY2(!metas.isEmpty(), qPrintable(app.lines().join(u'\n')));
        QVERIFY2(metas.last().contains(
                     R"(json={"ty": "meta", "tr": "Alpha", "ar": "Artist A", "st": 1} )"),
                 qPrintable(metas.last()));
        const QStringList done = phone.wait_for(QStringLiteral("^COVER_DONE"));
        QCOMPARE(done.size(), 1);
        const QString id = captured(done.first(), QStringLiteral("id=(\\d+)"));
        QVERIFY(done.first().contains(
            QStringLiteral("count=3 bytes=3000 md5=") +
            QCryptographicHash::hash(_small_cover, QCryptographicHash::Md5).toHex()));
        QCOMPARE(read_file(captured(done.first(), QStringLiteral("file=(\\S+)"))), _small_cover);
        const QStringList chunks = phone.matching(QStringLiteral("COVER len=\\d+ id=") + id);
        QCOMPARE(chunks.size(), 4);
        const QStringList expected{
            "len=1408 id=" + id + " index=0 count=3", "len=1408 id=" + id + " index=1 count=3",
            "len=208 id=" + id + " index=2 count=3", "len=8 id=" + id + " terminator count=3"};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(chunks[i].contains(expected[i]), qPrintable(chunks[i]));

        // Lost chunks: exactly those again, then the terminator.
        qsizetype seen = phone.matching(QStringLiteral("COVER len=")).size();
        phone.write_line(QStringLiteral("cover_lose %1 1 0").arg(id));
        QStringList resent = phone.wait_for(QStringLiteral("COVER len="), int(seen) + 3);
        resent = resent.mid(seen);
        QCOMPARE(resent.size(), 3);
        QVERIFY(resent[0].contains("id=" + id + " index=1 count=3"));
        QVERIFY(resent[1].contains("id=" + id + " index=0 count=3"));
        QVERIFY(resent[2].contains("id=" + id + " terminator count=3"));

        // A stale id sends nothing, but the ping around it is answered.
        seen += 3;
        phone.write_line(QStringLiteral("ping COVER_LOSE %1 0").arg(id.toInt() == 1 ? 50 : 1));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=\\d+ inner=COVER_LOSE")).isEmpty());
        QTest::qWait(300);
        QCOMPARE(phone.matching(QStringLiteral("COVER len=")).size(), seen);

        // Play/pause really pauses mpv, the ping is answered, the new state arrives.
        qsizetype meta_count = phone.matching(meta_line).size();
        phone.write_line(QStringLiteral("ping COMMAND_PLAY"));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_PLAY hex=01000a00"))
                     .isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(player_states(bus()).value(alpha.instance).status, "Paused",
                                  5000);
        metas = phone.wait_for(meta_line, int(meta_count) + 1);
        QVERIFY2(metas.last().contains(
                     R"(json={"ty": "meta", "tr": "Alpha", "ar": "Artist A", "st": 0} )"),
                 qPrintable(metas.last()));

        // Next track: its record comes without a play state; the cover file is
        // the same and is not sent again.
        meta_count = phone.matching(meta_line).size();
        phone.write_line(QStringLiteral("ping COMMAND_NEXT"));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_NEXT")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(player_states(bus()).value(alpha.instance).title, "Alpha Two",
                                  5000);
        QVERIFY(!phone
                     .wait_for(QRegularExpression::escape(
                         R"(json={"ty": "meta", "tr": "Alpha Two", "ar": "Artist A"} )"))
                     .isEmpty());
        QCOMPARE(phone.matching(QStringLiteral("^COVER_DONE")).size(), 1);

        // Hello: the current record once more, now with the play state.
        meta_count = phone.matching(meta_line).size();
        const QString state =
            player_states(bus()).value(alpha.instance).status == "Playing" ? "1" : "0";
        phone.write_line(QStringLiteral("cmd COMMAND_HI"));
        metas = phone.wait_for(meta_line, int(meta_count) + 1);
        QCOMPARE(metas.size(), meta_count + 1);
        QVERIFY2(metas.last().contains(
                     R"(json={"ty": "meta", "tr": "Alpha Two", "ar": "Artist A", "st": )" + state +
                     "} "),
                 qPrintable(metas.last()));

        // A second player appears; when the active one quits, it takes over.
        QVERIFY(beta.start({media("b/beta.mp3")}, "Beta", bus()));
        QTest::qWait(500);
        meta_count = phone.matching(meta_line).size();
        alpha.stop();
        metas = phone.wait_for(R"(json=\{"ty": "meta", "tr": "Beta", "ar": "Artist B")", 1, 8000);
        QVERIFY2(!metas.isEmpty(), qPrintable(app.lines().join(u'\n')));
        meta_count = phone.matching(meta_line).size();
        phone.write_line(QStringLiteral("cmd COMMAND_HI"));
        metas = phone.wait_for(meta_line, int(meta_count) + 1);
        QVERIFY2(metas.last().contains(
                     R"(json={"ty": "meta", "tr": "Beta", "ar": "Artist B", "st": 1} )"),
                 qPrintable(metas.last()));

        // And the phone's commands now reach it.
        phone.write_line(QStringLiteral("cmd COMMAND_PLAY"));
        QTRY_COMPARE_WITH_TIMEOUT(player_states(bus()).value(beta.instance).status, "Paused", 5000);
    }

    void second_cover_stops_the_first() {
        Mpv player;
        QVERIFY(player.start({media("big/big.mp3"), media("a/alpha.mp3")}, "Big", bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));

        // 1 MB is 715 chunks, well over three seconds at 5 ms a chunk.
        const QStringList first =
            phone.wait_for(QStringLiteral("COVER len=1408 id=\\d+ index=10 "));
        QVERIFY(!first.isEmpty());
        const QString big_id = captured(first.first(), QStringLiteral("id=(\\d+)"));
        phone.write_line(QStringLiteral("ping COMMAND_NEXT"));

        const QStringList done = phone.wait_for(QStringLiteral("^COVER_DONE"), 1, 8000);
        QCOMPARE(done.size(), 1);
        QVERIFY2(done.first().contains(QStringLiteral("count=3 bytes=3000")),
                 qPrintable(done.first()));
        QVERIFY(done.first().contains(QStringLiteral("id=%1 ").arg(big_id.toInt() + 1)));
        QTest::qWait(500);
        QCOMPARE(phone.matching(QStringLiteral("id=") + big_id + " terminator").size(), 0);
        const qsizetype big_chunks =
            phone.matching(QStringLiteral("COVER len=\\d+ id=") + big_id + " index=").size();
        QVERIFY2(big_chunks < 715, qPrintable(QString::number(big_chunks)));
        // Nothing of the old cover after the new one began.
        const QStringList all = phone.matching(QStringLiteral("COVER len="));
        const qsizetype new_start =
            all.indexOf(all.filter(QStringLiteral("id=%1 ").arg(big_id.toInt() + 1)).first());
        QVERIFY(all.mid(new_start + 1).filter(QStringLiteral("id=") + big_id + " ").size() <= 1);
    }

    // A cover in a folder whose name has a space and an accented letter:
    // mpv-mpris gives it as an escaped file: URL.
    void cover_from_a_folder_with_a_space_and_an_accent() {
        const QString folder = media(QStringLiteral("My Caf\u00e9 Album"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(make_track(folder + QStringLiteral("/track.mp3"), "Noir", "Artist D"));
        const QByteArray cover = cover_image_bytes(5000);
        QVERIFY(write_file(folder + QStringLiteral("/cover.jpg"), cover));
        Mpv player;
        QVERIFY(player.start({folder + QStringLiteral("/track.mp3")}, "Noir", bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));

        const QString problem = cover_problem(phone, app, 4, cover);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Art embedded in the address itself, as newer mpv-mpris releases send
    // it: the image reaches the phone as a cover file.
    void embedded_cover() {
        const QByteArray cover = cover_image_bytes(3000);
        FakePlayer player;
        QVERIFY(player.start(
            QStringLiteral("embedder"),
            {"--title", "Inline", "--art-url",
             QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(cover.toBase64())},
            bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));
        const QString problem = cover_problem(phone, app, 3, cover);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // No address of its own for the phone to fetch.
        const QStringList metas =
            phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "Inline")"));
        QVERIFY(!metas.isEmpty());
        QVERIFY(!metas.first().contains(QStringLiteral("\"co\"")));
    }

    // A cover address too long for any datagram: the record still reaches
    // the phone, whole but for the address (the phone shows no cover).
    void a_cover_address_too_long_is_left_out() {
        // Nothing answers there: the window's own download fails at once.
        const QString address = QStringLiteral("http://127.0.0.1:9/") + QString(70000, u'a');
        FakePlayer player;
        QVERIFY(player.start(
            QStringLiteral("longaddress"),
            {"--title", "Long Address", "--artist", "Artist L", "--art-url", address}, bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY(start_paired(phone, app, config, covers));
        const QStringList metas =
            phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "Long Address")"));
        QVERIFY2(!metas.isEmpty(), qPrintable(app.lines().join(u'\n')));
        QVERIFY2(metas.first().contains(QStringLiteral(
                     R"(json={"ty": "meta", "tr": "Long Address", "ar": "Artist L")")),
                 qPrintable(metas.first()));
        QVERIFY(!metas.first().contains(QStringLiteral("\"co\"")));
    }

    // A player stopped dead (SIGSTOP: still on the bus, answering nothing):
    // the phone's commands are answered at once, also those for the player,
    // and the app still quits promptly.
    void a_stopped_player_delays_nothing() {
        Mpv player;
        QVERIFY(player.start({media("a/alpha.mp3")}, "Alpha", bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral("META len=")).isEmpty());

        QCOMPARE(::kill(pid_t(player.pid()), SIGSTOP), 0);
        struct Resume {
            qint64 pid;
            ~Resume() { ::kill(pid_t(pid), SIGCONT); }
        } resume{player.pid()};
        // Each within the default wait of a few seconds: a command that
        // waited for the player would take D-Bus's 25 s.
        const QStringList commands{"COMMAND_PLAY", "COMMAND_NEXT",      "COMMAND_HI",
                                   "COMMAND_PREV", "SET_SOURCE_TYPE 3", "COMMAND_PLAY"};
        for (qsizetype i = 0; i < commands.size(); ++i) {
            phone.write_line(QStringLiteral("ping ") + commands[i]);
            QVERIFY2(phone.wait_for(QStringLiteral("PONG len="), int(i) + 1).size() == i + 1,
                     qPrintable(commands[i]));
        }
        app.process().terminate();
        QVERIFY(app.wait_finished(10000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
    }

    // A player that refuses the command: the phone still learns that its
    // command arrived, and the refusal is logged.
    void a_refused_command_is_answered_and_logged() {
        FakePlayer player;
        QVERIFY(
            player.start(QStringLiteral("refuser"), {"--title", "No", "--refuse-methods"}, bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "No")")).isEmpty());
        for (const char *command : {"COMMAND_PLAY", "COMMAND_NEXT", "COMMAND_PREV"}) {
            phone.write_line(QStringLiteral("ping ") + QLatin1String(command));
            QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=") + QLatin1String(command))
                         .isEmpty());
        }
        QVERIFY(player.wait_for(QStringLiteral("Player.Previous$")));
        for (const char *method : {"PlayPause", "Next", "Previous"}) {
            QVERIFY2(!app.wait_for(QStringLiteral("tavelorium.media: Media command ") +
                                   QLatin1String(method) + QStringLiteral(" for refuser failed"))
                          .isEmpty(),
                     qPrintable(app.lines().join(u'\n')));
        }
    }

    // What the app is sent meanwhile no longer matters once it is told to end:
    // SIGTERM ends it within the wait (in a second or so), with nothing to
    // kill.
    static QString problem_ending(lab::Process &app) {
        app.process().terminate();
        if (!app.wait_finished(10000))
            return QStringLiteral("still running 10 s after SIGTERM");
        if (app.process().exitStatus() != QProcess::NormalExit || app.process().exitCode() != 0)
            return QStringLiteral("ended with status %1").arg(app.process().exitCode());
        return {};
    }

    // A cover "file" that is a FIFO nobody writes to: the window must not
    // wait on it, and neither must the exit.
    void a_fifo_cover_holds_up_nothing() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("cover.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("piper"),
                             {"--title", "Piped", "--art-url", QStringLiteral("file://") + fifo},
                             bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "Piped")")).isEmpty());
        phone.write_line(QStringLiteral("ping COMMAND_HI"));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_HI")).isEmpty());
        const QString problem = problem_ending(app);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A session bus whose daemon has stopped (SIGSTOP: it takes connections
    // and answers nothing): the link starts and pairs without it, and the app
    // still ends at once; likewise when the bus stops while the app runs.
    void a_stopped_bus_holds_up_nothing_data() {
        QTest::addColumn<bool>("stopped_before_start");
        QTest::newRow("stopped before the start") << true;
        QTest::newRow("stopped while running") << false;
    }

    void a_stopped_bus_holds_up_nothing() {
        QFETCH(bool, stopped_before_start);
        lab::SessionBus stopped_bus;
        struct Resume {
            qint64 pid;
            ~Resume() { ::kill(pid_t(pid), SIGCONT); }
        } resume{stopped_bus.pid()};
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("halted"), {"--title", "Halted"},
                             stopped_bus.address()));
        if (stopped_before_start)
            QCOMPARE(::kill(pid_t(stopped_bus.pid()), SIGSTOP), 0);

        QTemporaryDir config, covers;
        QProcessEnvironment env = lab::app_environment(config.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), stopped_bus.address());
        lab::Process phone, app;
        QVERIFY(lab::start_phone(phone, {QStringLiteral("--covers"), covers.path()}));
        app.start(lab::host_ns("APP"), lab::binary(QStringLiteral("tavelorium-connect")), {}, env);
        QVERIFY2(!app.wait_for(QStringLiteral("tavelorium.link: status 1"), 1, 10000).isEmpty(),
                 qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral("^PAIRED"), 1, 8000).isEmpty());
        if (!stopped_before_start) {
            QVERIFY(!phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "Halted")"))
                         .isEmpty());
            QCOMPARE(::kill(pid_t(stopped_bus.pid()), SIGSTOP), 0);
            phone.write_line(QStringLiteral("ping COMMAND_PLAY"));
            QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_PLAY")).isEmpty());
        } else {
            QVERIFY2(!app.wait_for(QStringLiteral("The session bus does not answer yet")).isEmpty(),
                     qPrintable(app.lines().join(u'\n')));
        }
        const QString problem = problem_ending(app);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + u'\n' + app.lines().join(u'\n')));
    }

    // A player that appears and then never answers Properties.GetAll (which
    // making its libplayerctl player waits for, 25 s): the phone's command
    // still reaches the active player at once, and the app ends at once.
    void a_player_that_never_answers_getall_holds_up_nothing() {
        FakePlayer good;
        QVERIFY(good.start(QStringLiteral("good"), {"--title", "Good"}, bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "Good")")).isEmpty());

        FakePlayer stuck;
        QVERIFY(stuck.start(QStringLiteral("stuck"), {"--hold-getall"}, bus()));
        QVERIFY(stuck.wait_for(QStringLiteral("^HELD 1$")));
        phone.write_line(QStringLiteral("ping COMMAND_PLAY"));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_PLAY")).isEmpty());
        QVERIFY2(good.wait_for(QStringLiteral("Player.PlayPause$"), 1, 10000),
                 qPrintable(app.lines().join(u'\n')));
        const QString problem = problem_ending(app);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Fifty records a second with 12,000-character titles: each is sent to
    // the phone whole and in order, the newest last, while the window shows
    // only the newest.
    void a_storm_of_records_reaches_the_phone_whole() {
        FakePlayer player;
        QVERIFY(player.start(QStringLiteral("stormy"), {"--title", "Calm"}, bus()));
        QTemporaryDir config, covers;
        lab::Process phone, app;
        QVERIFY2(start_paired(phone, app, config, covers), qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral(R"(json=\{"ty": "meta", "tr": "Calm")")).isEmpty());
        player.tell(QStringLiteral("storm 100 12000"));
        QVERIFY(player.wait_for(QStringLiteral("^STORMED 100$"), 1, 30000));
        const QRegularExpression stormed(QStringLiteral(R"re(json=\{"ty": "meta", "tr": "((\d{5}) x+)")re"));
        // The newest arrives; before it, the records in the order sent (none
        // older than one before it), each whole. (phone-sim, busy writing out 12,000 characters a record, may
        // let its socket's buffer run over and lose some on the way.)
        const QString newest = QStringLiteral("json=\\{\"ty\": \"meta\", \"tr\": \"00100 x");
        QVERIFY(!phone.wait_for(newest, 1, 20000).isEmpty());
        const QStringList metas = phone.matching(stormed.pattern());
        int last = 0;
        for (const QString &meta : metas) {
            const QRegularExpressionMatch match = stormed.match(meta);
            QVERIFY2(match.captured(2).toInt() >= last, qPrintable(match.captured(2)));
            last = match.captured(2).toInt();
            QCOMPARE(match.captured(1).size(), 12000);
        }
        QCOMPARE(last, 100);
        // And the app is all there afterwards.
        phone.write_line(QStringLiteral("ping COMMAND_HI"));
        QVERIFY(!phone.wait_for(QStringLiteral("PONG len=4 inner=COMMAND_HI")).isEmpty());
    }

    // The start does not wait for the bus: its failure, reported as soon as
    // the event loop runs, ends the app with the message and status 1.
    void no_session_bus_ends_the_app() {
        QTemporaryDir config;
        QProcessEnvironment env = lab::app_environment(config.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/bus"));
        lab::Process app;
        app.process().setProcessChannelMode(QProcess::SeparateChannels);
        app.start(lab::host_ns("APP"), lab::binary(QStringLiteral("tavelorium-connect")), {}, env);
        QVERIFY(app.wait_finished(10000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 1);
        const QString err = QString::fromUtf8(app.process().readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Cannot watch media players on the session bus: ")),
                 qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestMediaLab)
#include "tst_media_lab.moc"
