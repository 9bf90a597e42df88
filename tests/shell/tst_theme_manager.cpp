// Theme decisions: the stored preference, the platform's scheme (followed
// through the application palette on this Qt) and when `changed` fires.

#include "prefs/prefs.h"
#include "shell/theme_manager.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

using OptText = std::optional<QString>;

QPalette platform_palette(bool dark) {
    QPalette palette;
    const QColor window = dark ? QColor(30, 30, 34) : QColor(240, 240, 244);
    const QColor text = dark ? QColor(235, 235, 240) : QColor(20, 20, 24);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Text, text);
    return palette;
}

// What a platform theme does when the desktop switches between light and dark.
void switch_platform(bool dark) {
    QApplication::setPalette(platform_palette(dark));
}

} // namespace

class TestThemeManager : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _dir;
    int _store_number = 0;

    std::unique_ptr<Prefs> new_store(const OptText &theme) {
        auto store =
            std::make_unique<Prefs>(_dir.filePath(QString::number(++_store_number) + ".ini"));
        if (theme)
            store->set(PrefsKey::THEME, *theme);
        return store;
    }

private Q_SLOTS:
    void init() { switch_platform(false); }

    void prefs_scheme_data() {
        QTest::addColumn<OptText>("stored");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("nothing") << OptText{} << "system";
        QTest::newRow("light") << OptText("light") << "light";
        QTest::newRow("dark") << OptText("dark") << "dark";
        QTest::newRow("system") << OptText("system") << "system";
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
        QTest::newRow("Dark follows the platform (dark)") << OptText("Dark") << true << true;
    }

    void is_dark() {
        QFETCH(OptText, stored);
        QFETCH(bool, platform_dark);
        QFETCH(bool, dark);
        const auto store = new_store(stored);
        ThemeManager manager(*store);
        switch_platform(platform_dark);
        QCOMPARE(manager.is_dark(), dark);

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

        switch_platform(true);
        if (!follows) {
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);

        // Another dark palette is no change of scheme.
        QPalette other = platform_palette(true);
        other.setColor(QPalette::Window, QColor(10, 10, 60));
        QApplication::setPalette(other);
        QCOMPARE(changed.count(), 1);

        switch_platform(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
    }

    void preference_change_is_read_at_the_next_decision() {
        const auto store = new_store(QStringLiteral("light"));
        ThemeManager manager(*store);
        switch_platform(true);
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
        manager.on_theme_changed(ColorScheme::Unknown);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), false);
        manager.on_theme_changed(ColorScheme::Dark);
        QCOMPARE(changed.at(1).at(0).toBool(), true);
    }
};

QTEST_MAIN(TestThemeManager)
#include "tst_theme_manager.moc"
