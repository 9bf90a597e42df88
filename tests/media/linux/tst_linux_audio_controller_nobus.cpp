#include "media/audio_controller.h"
#include "prefs/prefs.h"

#include <QTemporaryDir>
#include <QTest>

// Without a session bus there is nothing to follow: the controller refuses to
// exist, and the application reports it and exits.
class TestNoSessionBus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void construction_fails() {
        QTemporaryDir dir;
        Prefs store(dir.filePath(QStringLiteral("prefs.ini")));
        QVERIFY_THROWS_EXCEPTION(MediaBusError, LinuxAudioController ctl(store));
    }
};

QTEST_GUILESS_MAIN(TestNoSessionBus)
#include "tst_linux_audio_controller_nobus.moc"
