// Theme decisions: the stored preference, the platform's scheme (followed
// through the application palette on this Qt) and when `changed` fires.

#include "prefs/prefs.h"
#include "shell/theme_manager.h"
#include "shell_support.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

using OptText = std::optional<QString>;

} // namespace

// Builds a ThemeManager over stores holding different theme texts, switches the platform palette,
// and checks the scheme, the is_dark answer and the changed signal. QTest runs a test once for
// each row of the function with the same name plus _data. The store is made first and the manager
// on top of it, so the manager is destroyed before the store it reads. The palette belongs to the
// whole application and outlives a test, so init puts it back to light before each run.
class TestThemeManager : public QObject {
    Q_OBJECT

private:
    shell::Stores _stores;

    // An empty optional means that no theme is stored at all, a different case from a stored empty
    // text. The tables have a row for both, and both count as system.
    std::unique_ptr<Prefs> new_store(const OptText &theme) {
        return _stores.make(PrefsKey::THEME, theme);
    }

private Q_SLOTS:
    // Runs before every data row as well. platform_switch depends on it: if the palette were still
    // dark from an earlier row, its switch to dark would be no change and the first signal it
    // expects would be missing.
    void init() { shell::switch_platform_palette(false); }

    void prefs_scheme_data() {
        QTest::addColumn<OptText>("stored");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("nothing") << OptText{} << "system";
        QTest::newRow("light") << OptText("light") << "light";
        QTest::newRow("dark") << OptText("dark") << "dark";
        QTest::newRow("system") << OptText("system") << "system";
        // The comparison is exact in case. Only the three lower-case words are taken as they
        // stand, and "system" is also the fallback for the rest.
        QTest::newRow("capital Dark") << OptText("Dark") << "system";
        QTest::newRow("LIGHT") << OptText("LIGHT") << "system";
        QTest::newRow("empty") << OptText("") << "system";
        QTest::newRow("unknown word") << OptText("blue") << "system";
    }

    void prefs_scheme() {
        QFETCH(OptText, stored);
        QFETCH(QString, scheme);
        const auto store = new_store(stored);
        QCOMPARE(ThemeManager::get_prefs_scheme(*store), scheme);
    }

    void is_dark_data() {
        QTest::addColumn<OptText>("stored");
        QTest::addColumn<bool>("platform_dark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system, platform light") << OptText{} << false << false;
        QTest::newRow("system, platform dark") << OptText{} << true << true;
        QTest::newRow("light wins over a dark platform") << OptText("light") << true << false;
        QTest::newRow("dark wins over a light platform") << OptText("dark") << false << true;
        QTest::newRow("Dark follows the platform (light)") << OptText("Dark") << false << false;
        // This row alone would also pass if "Dark" were read as the dark scheme; together with the
        // light row above it proves the fallback.
        QTest::newRow("Dark follows the platform (dark)") << OptText("Dark") << true << true;
    }

    void is_dark() {
        QFETCH(OptText, stored);
        QFETCH(bool, platform_dark);
        QFETCH(bool, dark);
        const auto store = new_store(stored);
        ThemeManager manager(*store);
        // The palette changes after the manager exists, so the answer must follow the present
        // platform state and not one saved at construction.
        shell::switch_platform_palette(platform_dark);
        QCOMPARE(manager.is_dark(), dark);

        // Attached after the palette switch, so a signal from that switch is not counted. The
        // single entry comes from trigger, which announces the decision even when it is the same
        // as before.
        QSignalSpy changed(&manager, &ThemeManager::changed);
        manager.trigger();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), dark);
    }

    void platform_switch_data() {
        QTest::addColumn<OptText>("stored");
        QTest::addColumn<bool>("follows");
        QTest::newRow("system") << OptText("system") << true;
        QTest::newRow("nothing stored") << OptText{} << true;
        QTest::newRow("Dark counts as system") << OptText("Dark") << true;
        QTest::newRow("light ignores the platform") << OptText("light") << false;
        QTest::newRow("dark ignores the platform") << OptText("dark") << false;
    }

    void platform_switch() {
        QFETCH(OptText, stored);
        QFETCH(bool, follows);
        const auto store = new_store(stored);
        ThemeManager manager(*store);
        QSignalSpy changed(&manager, &ThemeManager::changed);

        shell::switch_platform_palette(true);
        // A fixed preference must keep the manager silent. The row ends here, because the counts
        // below expect one signal for each change of scheme.
        if (!follows) {
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);

        // Another dark palette is no change of scheme.
        QPalette other = shell::platform_palette(true);
        other.setColor(QPalette::Window, QColor(10, 10, 60));
        QApplication::setPalette(other);
        QCOMPARE(changed.count(), 1);

        shell::switch_platform_palette(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
    }

    // is_dark reads the store at each call. On a dark platform the stored texts light, system and
    // light give false, true and false, with no call to the manager in between.
    void preference_change_is_read_at_the_next_decision() {
        const auto store = new_store(QStringLiteral("light"));
        ThemeManager manager(*store);
        shell::switch_platform_palette(true);
        QVERIFY(!manager.is_dark());
        store->set(PrefsKey::THEME, QStringLiteral("system"));
        QVERIFY(manager.is_dark());
        store->set(PrefsKey::THEME, QStringLiteral("light"));
        QVERIFY(!manager.is_dark());
    }

    void unknown_platform_scheme_counts_as_light() {
        const auto store = new_store(OptText{});
        ThemeManager manager(*store);
        QSignalSpy changed(&manager, &ThemeManager::changed);
        // Called directly, because the palette helper can only play light or dark. The notice
        // fires changed although the palette was light already, and Unknown arrives as false.
        manager.on_theme_changed(ColorScheme::Unknown);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), false);
        manager.on_theme_changed(ColorScheme::Dark);
        QCOMPARE(changed.at(1).at(0).toBool(), true);
    }
};

QTEST_MAIN(TestThemeManager)
#include "tst_theme_manager.moc"
