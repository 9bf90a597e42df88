#include "controller_fixture.h"
#include "fake_mpris_player.h"
#include "media/linux/relay_player.h"

#include <QTest>

// Names on the bus that relay other players, or the phone's own music, are
// never followed: real MPRIS players of the test's own on a private bus.
class TestRelayPlayers : public QObject {
    Q_OBJECT

    ControllerFixture _fx;

    void make_controller() {
        LinuxAudioController::Options options;
        options.covers.folder = _fx.path(QStringLiteral("covers"));
        _fx.make(options);
    }

    QStringList current_sources() {
        _fx.log.clear();
        _fx.ctl->emit_current_sources();
        return _fx.log;
    }

    static void start_relays(FakePlayer (&relays)[4]) {
        const char *names[] = {"playerctld", "kdeconnect.mpris_000001", "GSConnect.Pixel7",
                               "gsconnect.tablet"};
        for (int i = 0; i < 4; ++i)
            QVERIFY(relays[i].start(QString::fromLatin1(names[i]),
                                    {"--title", QStringLiteral("Relayed %1").arg(i)}));
    }

    // A relay asked anything would print a CALL line; one followed or
    // listed would show up in the controller's signals.
    void never_asked(FakePlayer (&relays)[4]) {
        for (FakePlayer &relay : relays)
            QCOMPARE(relay.count(QStringLiteral("^CALL")), 0);
        const QRegularExpression relay_names(QStringLiteral("Relayed|playerctld|connect"),
                                             QRegularExpression::CaseInsensitiveOption);
        QCOMPARE(_fx.log.filter(relay_names), QStringList{});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(_fx.ok()); }

    void cleanup() { _fx.reset(); }

    void names_data() {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<bool>("relay");
        QTest::newRow("playerctl's proxy") << "playerctld" << true;
        QTest::newRow("KDE Connect") << "kdeconnect.mpris_000001" << true;
        QTest::newRow("GSConnect") << "GSConnect.Pixel7" << true;
        QTest::newRow("gsconnect, lower case") << "gsconnect.phone" << true;
        QTest::newRow("vlc") << "vlc" << false;
        QTest::newRow("an instance") << "firefox.instance_1_23" << false;
        QTest::newRow("playerctl itself is no name") << "playerctl" << false;
        QTest::newRow("kde, not kdeconnect") << "kdenlive" << false;
        QTest::newRow("a player named after playerctld") << "playerctldx" << false;
    }
    void names() {
        QFETCH(QString, instance);
        QFETCH(bool, relay);
        QCOMPARE(is_relay_player(instance), relay);
    }

    void relays_on_the_bus_at_start_are_ignored() {
        FakePlayer relays[4];
        start_relays(relays);
        make_controller();
        QVERIFY(!_fx.ctl->start()); // nothing to follow yet

        FakePlayer real;
        QVERIFY(real.start(QStringLiteral("real"), {"--title", "Real"}));
        QTRY_VERIFY(_fx.log.contains(QStringLiteral("meta Real playing")));
        never_asked(relays);
        QCOMPARE(current_sources(), QStringList{QStringLiteral("ADDED real*")});
    }

    void relays_that_appear_later_are_ignored() {
        FakePlayer real;
        QVERIFY(real.start(QStringLiteral("real"), {"--title", "Real"}));
        make_controller();
        QVERIFY(_fx.ctl->start());
        QTRY_VERIFY(_fx.log.contains(QStringLiteral("meta Real playing")));

        FakePlayer relays[4];
        start_relays(relays);
        // Names appear in order: one that comes after the relays is followed,
        // so the relays have been seen by then.
        FakePlayer second;
        QVERIFY(second.start(QStringLiteral("second")));
        QTRY_VERIFY(_fx.log.contains(QStringLiteral("ADDED second")));
        never_asked(relays);
        // The row comes at once; the listing once the newcomer has answered.
        const auto listed = [this] {
            QStringList sources = current_sources();
            sources.replaceInStrings(QStringLiteral("*"), QString());
            sources.sort();
            return sources;
        };
        QTRY_COMPARE(listed(),
                     (QStringList{QStringLiteral("ADDED real"), QStringLiteral("ADDED second")}));
    }
};

QTEST_GUILESS_MAIN(TestRelayPlayers)
#include "tst_relay_players.moc"
