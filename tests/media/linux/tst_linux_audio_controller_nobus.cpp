#include "media/audio_controller.h"
#include "prefs/prefs.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Without a session bus there is nothing to follow. A controller that waits
// for the bus refuses to exist; the application's, which waits for nothing,
// reports it with `unavailable` once its owner can hear it, and the
// application reports it and exits.
class TestNoSessionBus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction_fails() {
        QTemporaryDir dir;
        Prefs store(dir.filePath(QStringLiteral("prefs.ini")));
        QVERIFY_THROWS_EXCEPTION(MediaBusError, LinuxAudioController ctl(store));
    }

    void reported_after_construction() {
        QTemporaryDir dir;
        Prefs store(dir.filePath(QStringLiteral("prefs.ini")));
        std::unique_ptr<AudioController> ctl = make_application_audio_controller(store);
        // Connected after construction, as the application does: the report
        // waits for the event loop, however fast the bus fails.
        QSignalSpy unavailable(ctl.get(), &BaseAudioController::unavailable);
        QVERIFY(unavailable.wait(5000));
        QCOMPARE(unavailable.count(), 1);
        QVERIFY(!unavailable.first().first().toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNoSessionBus)
#include "tst_linux_audio_controller_nobus.moc"
