// The desktop's stated colour scheme, asked from a settings portal of the
// test's own on the private session bus this test runs on: the answer wins
// over the palette's guess, "no preference" and a missing portal leave the
// guess, change signals switch the theme, and a portal that never answers
// holds nothing up.

#include "prefs/prefs.h"
#include "shell/appearance_portal.h"
#include "shell/color_scheme.h"
#include "shell/theme_manager.h"
#include "shell_support.h"

#include <QApplication>
#include <QPalette>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The portal program, driven through its standard input and output.
class FakePortal {
public:
    explicit FakePortal(const QStringList &arguments) {
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(QStringLiteral(TAV_FAKE_PORTAL), arguments);
    }

    ~FakePortal() {
        _process.closeWriteChannel();
        if (!_process.waitForFinished(10000))
            _process.kill();
        _process.waitForFinished(10000);
    }

    bool wait_for(const QByteArray &line) {
        return QTest::qWaitFor(
            [&] {
                return (_output += _process.readAllStandardOutput()).split('\n').contains(line);
            },
            15000);
    }

    void send(const QByteArray &command) { _process.write(command + '\n'); }

private:
    QProcess _process;
    QByteArray _output;
};

// Environment variables restored when the test case ends.
class EnvOverride {
public:
    explicit EnvOverride(const char *name)
        : _name(name), _saved(qgetenv(name)), _had(qEnvironmentVariableIsSet(name)) {
        qunsetenv(name);
    }
    ~EnvOverride() {
        if (_had)
            qputenv(_name, _saved);
    }

private:
    const char *_name;
    QByteArray _saved;
    bool _had;
};

AppearancePortal *portal_of(const ColorSchemeWatcher &watcher) {
    return watcher.findChild<AppearancePortal *>();
}

} // namespace

class TestAppearancePortal : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _dir;

private Q_SLOTS:
    void init() { shell::switch_platform_palette(false); }

    void stated_scheme_wins_over_the_palette_data() {
        QTest::addColumn<QStringList>("portal"); // empty: no portal on the bus
        QTest::addColumn<bool>("palette_dark");
        QTest::addColumn<bool>("dark");
        const QStringList none;
        QTest::newRow("dark over a light palette") << QStringList{"--value", "1"} << false << true;
        QTest::newRow("light over a dark palette") << QStringList{"--value", "2"} << true << false;
        QTest::newRow("first portal version, dark")
            << QStringList{"--value", "1", "--read-only"} << false << true;
        QTest::newRow("first portal version, light")
            << QStringList{"--value", "2", "--read-only"} << true << false;
        QTest::newRow("no preference, dark palette") << QStringList{"--value", "0"} << true << true;
        QTest::newRow("no preference, light palette")
            << QStringList{"--value", "0"} << false << false;
        QTest::newRow("value out of range") << QStringList{"--value", "7"} << true << true;
        QTest::newRow("setting unknown to the portal")
            << QStringList{"--value", "none"} << true << true;
        QTest::newRow("no portal, dark palette") << none << true << true;
        QTest::newRow("no portal, light palette") << none << false << false;
    }

    void stated_scheme_wins_over_the_palette() {
        QFETCH(QStringList, portal);
        QFETCH(bool, palette_dark);
        QFETCH(bool, dark);
        std::unique_ptr<FakePortal> fake;
        if (!portal.isEmpty()) {
            fake = std::make_unique<FakePortal>(portal);
            QVERIFY(fake->wait_for("ready"));
        }
        shell::switch_platform_palette(palette_dark);
        ColorSchemeWatcher watcher;
        QVERIFY(portal_of(watcher));
        QTRY_VERIFY_WITH_TIMEOUT(portal_of(watcher)->settled(), 15000);
        QCOMPARE(watcher.color_scheme(), dark ? ColorScheme::Dark : ColorScheme::Light);
    }

    void without_a_session_bus_the_palette_decides() {
        EnvOverride address("DBUS_SESSION_BUS_ADDRESS");
        EnvOverride runtime("XDG_RUNTIME_DIR");
        shell::switch_platform_palette(true);
        ColorSchemeWatcher watcher;
        QVERIFY(portal_of(watcher)->settled());
        QCOMPARE(watcher.color_scheme(), ColorScheme::Dark);
        shell::switch_platform_palette(false);
        QCOMPARE(watcher.color_scheme(), ColorScheme::Light);
    }

    // One run through the portal's changes and the palette's, in order, with
    // every `changed` the theme manager emits on the way.
    void change_signals_switch_the_theme() {
        Prefs store(_dir.filePath(QStringLiteral("system.ini")));
        store.set(PrefsKey::THEME, QStringLiteral("system"));
        FakePortal fake({"--value", "2"});
        QVERIFY(fake.wait_for("ready"));

        ThemeManager manager(store);
        QSignalSpy changed(&manager, &ThemeManager::changed);
        QVERIFY(fake.wait_for("answered ReadOne"));
        QVERIFY(!manager.is_dark());

        fake.send("set 1");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QVERIFY(manager.is_dark());
        // Neither another key of the namespace nor the palette moves a stated
        // scheme; repeating the same value is no change.
        fake.send("other 2");
        shell::switch_platform_palette(false);
        fake.send("set 1");
        // "No preference" hands the decision back to the palette.
        fake.send("set 0");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QVERIFY(!manager.is_dark());
        shell::switch_platform_palette(true);
        QCOMPARE(changed.count(), 3);
        fake.send("set 2");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 4, 15000);
        QVERIFY(fake.wait_for("emitted color-scheme"));

        QList<bool> values;
        for (const QList<QVariant> &emission : changed)
            values << emission.at(0).toBool();
        QCOMPARE(values, QList<bool>({true, false, true, false}));
    }

    void portal_changes_are_ignored_while_a_theme_is_chosen() {
        Prefs store(_dir.filePath(QStringLiteral("light.ini")));
        store.set(PrefsKey::THEME, QStringLiteral("light"));
        FakePortal fake({"--value", "2"});
        QVERIFY(fake.wait_for("ready"));
        ThemeManager manager(store);
        QSignalSpy changed(&manager, &ThemeManager::changed);
        QVERIFY(fake.wait_for("answered ReadOne"));
        fake.send("set 1");
        // The change reached the watcher, yet the chosen theme stays.
        ColorSchemeWatcher *watcher = qApp->findChildren<ColorSchemeWatcher *>().constLast();
        QTRY_COMPARE_WITH_TIMEOUT(watcher->color_scheme(), ColorScheme::Dark, 15000);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!manager.is_dark());
    }

    void silent_portal_holds_nothing_up() {
        FakePortal fake({"--silent"});
        QVERIFY(fake.wait_for("ready"));
        auto watcher = std::make_unique<ColorSchemeWatcher>();
        QSignalSpy changed(watcher.get(), &ColorSchemeWatcher::colorSchemeChanged);
        // The portal holds the question while this thread goes on: a blocking
        // ask would only have come back with the call's time-out.
        QVERIFY(fake.wait_for("holding ReadOne"));
        QVERIFY(!portal_of(*watcher)->settled());
        QCOMPARE(watcher->color_scheme(), ColorScheme::Light);
        shell::switch_platform_palette(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(watcher->color_scheme(), ColorScheme::Dark);
        // Dropping the watcher with the question still open cancels it.
        watcher.reset();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestAppearancePortal)
#include "tst_appearance_portal.moc"
