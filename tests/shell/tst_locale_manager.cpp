// Choosing the interface language, loading its translation and
// re-translating the visible windows.

#include "shell/locale_manager.h"
#include "shell_support.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

using OptText = std::optional<QString>;

// Checks which language is picked, what loading it does to translated texts, and which windows are
// told. The stored choice comes from a preferences store and the system locale from a function
// handed to the manager, so most cases don't depend on the machine. Translations apply to the
// whole application and outlast a test case, so cases that look at texts first load a known
// language. A change is made by writing the store and then calling load_lang(); exit_text() and
// the call counts in Window show the outcome.
QString exit_text() {
    return QCoreApplication::translate("TrayManager", "Exit");
}

// A window as the language manager sees it: re-translates on request.
class Window : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes this callable by name through the meta-object, as QWidget declares no such
    // method.
    Q_INVOKABLE void retranslateUi() {
        ++calls;
        // Taken at the moment of the call, so the text shows whether the new translation was
        // already in place when the window was told.
        text = exit_text();
    }
    int calls = 0;
    QString text;
};

} // namespace

class TestLocaleManager : public QObject {
    Q_OBJECT

private:
    shell::Stores _stores;

    std::unique_ptr<Prefs> new_store(const OptText &lang) {
        return _stores.make(PrefsKey::LANG, lang);
    }

private Q_SLOTS:
    void languages() {
        const auto store = new_store({});
        const LocaleManager locales(*store);
        // Codes and names are parallel lists: index 0 is "de" and "Deutsch", index 7 is "ja" and
        // "日本語". A language has to be added at the same position in both.
        QCOMPARE(locales.locale_codes,
                 QStringList({"de", "en", "es", "fr", "ko", "pt_BR", "ru", "ja"}));
        QCOMPARE(locales.locale_names,
                 QStringList({"Deutsch", "English", "Español", "Français", "한국어",
                              "Português (Brasil)", "Русский", "日本語"}));
    }

    // The rows spell out the order of choice: a stored code that matches exactly, then the full
    // system name, then its language part, then English. "de_AT" isn't offered but "de" is;
    // "pt_PT" ends in "en" because neither "pt_PT" nor "pt" is on the list.
    void current_locale_data() {
        QTest::addColumn<OptText>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("current");
        QTest::newRow("system pt_BR") << OptText{} << "pt_BR"
                                      << "pt_BR";
        QTest::newRow("system de_AT") << OptText{} << "de_AT"
                                      << "de";
        QTest::newRow("system pt_PT") << OptText{} << "pt_PT"
                                      << "en";
        QTest::newRow("system zh_CN") << OptText{} << "zh_CN"
                                      << "en";
        QTest::newRow("system ko_KR") << OptText{} << "ko_KR"
                                      << "ko";
        QTest::newRow("system ja_JP") << OptText{} << "ja_JP"
                                      << "ja";
        QTest::newRow("system C") << OptText{} << "C"
                                  << "en";
        // "pt" is not stretched to "pt_BR". It counts as unknown, and the system's "de_DE" decides
        // through its language part.
        QTest::newRow("stored pt, system de_DE") << OptText("pt") << "de_DE"
                                                 << "de";
        QTest::newRow("stored xx, system fr_CA") << OptText("xx") << "fr_CA"
                                                 << "fr";
        QTest::newRow("stored xx, system zh_CN") << OptText("xx") << "zh_CN"
                                                 << "en";
        // Codes are compared with case: if "DE" matched, the result would be "de" and not the
        // system's "en".
        QTest::newRow("stored DE is not de") << OptText("DE") << "en_US"
                                             << "en";
        QTest::newRow("stored ru wins") << OptText("ru") << "de_DE"
                                        << "ru";
        QTest::newRow("stored en wins") << OptText("en") << "de_DE"
                                        << "en";
        QTest::newRow("stored pt_BR") << OptText("pt_BR") << "ja_JP"
                                      << "pt_BR";
        QTest::newRow("stored empty") << OptText("") << "es_MX"
                                      << "es";
    }

    void current_locale() {
        QFETCH(OptText, stored);
        QFETCH(QString, system);
        QFETCH(QString, current);
        const auto store = new_store(stored);
        // The function replaces the real system locale, so the row gives the same result on any
        // machine.
        const LocaleManager locales(*store, [system] { return system; });
        QCOMPARE(locales.get_current_locale(), current);
    }

    // For a system locale of "de_DE" the pair is "de_DE" and "de". A name without an underscore,
    // such as "C", may be the same in both halves.
    void system_locale_pair() {
        const auto [full, language] = LocaleManager::get_system_locale();
        QCOMPARE(full, QLocale::system().name());
        QVERIFY(!language.contains(QLatin1Char('_')));
        QVERIFY(full.startsWith(language));
    }

    void loads_and_retranslates() {
        // The manager is given the store once and sees later changes to it on each load_lang(), so
        // the store is declared first and outlives it.
        const auto store = new_store(QStringLiteral("de"));
        LocaleManager locales(*store, [] { return QStringLiteral("en_US"); });
        Window shown, hidden;
        shown.show();
        // Only visible windows are re-translated, so the window must really be on screen before
        // the first load.
        QVERIFY(QTest::qWaitForWindowExposed(&shown));

        locales.load_lang();
        QCOMPARE(exit_text(), QStringLiteral("Beenden"));
        QCOMPARE(shown.calls, 1);
        QCOMPARE(shown.text, QStringLiteral("Beenden"));
        QCOMPARE(hidden.calls, 0);

        store->set(PrefsKey::LANG, QStringLiteral("fr"));
        locales.load_lang();
        QCOMPARE(exit_text(), QStringLiteral("Quitter"));
        QCOMPARE(shown.text, QStringLiteral("Quitter"));

        // English removes the translation.
        store->set(PrefsKey::LANG, QStringLiteral("en"));
        locales.load_lang();
        QCOMPARE(exit_text(), QStringLiteral("Exit"));
        // Three loads, three calls: going back to English tells the windows too.
        QCOMPARE(shown.calls, 3);
        QCOMPARE(shown.text, QStringLiteral("Exit"));
        // A window that was hidden throughout is never called, so it can't count on load_lang()
        // for its texts when it is shown later.
        QCOMPARE(hidden.calls, 0);
    }

    // Qt's own texts (standard buttons, context menus) follow the language
    // too, and go back to English with ours.
    void qt_catalogue_follows_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("de") << "de"
                            << "Abbrechen";
        QTest::newRow("fr") << "fr"
                            << "Annuler";
        QTest::newRow("ru") << "ru"
                            << "Отмена";
        QTest::newRow("en") << "en"
                            << "Cancel";
    }
    void qt_catalogue_follows() {
        QFETCH(QString, lang);
        QFETCH(QString, cancel);
        // Every row loads German first, so the German catalogue is the one looked for, even in the
        // "en" row.
        if (!QFile::exists(LocaleManager::qt_translations_dir() + "/qtbase_de.qm"))
            QSKIP("Qt's translations are not installed (Debian: qt6-translations-l10n)");
        // Starting from German makes the "en" row meaningful: "Cancel" then shows that a loaded
        // catalogue was removed, not that none was ever there.
        const auto store = new_store(QStringLiteral("de"));
        LocaleManager locales(*store);
        locales.load_lang();
        store->set(PrefsKey::LANG, lang);
        locales.load_lang();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }

    void missing_file_leaves_english() {
        // Japanese is loaded first so that the failed load has something to remove. If the old
        // translation were left in place, the last check would still read the Japanese text.
        const auto store = new_store(QStringLiteral("ja"));
        LocaleManager locales(*store);
        locales.load_lang();
        QCOMPARE(exit_text(), QStringLiteral("終了"));

        QTemporaryDir empty;
        const QByteArray old_src = qgetenv("TAVELORIUM_SRC_DIR");
        // Points the manager at an empty directory, so "ko" is a valid choice without a file to
        // load.
        qputenv("TAVELORIUM_SRC_DIR", empty.path().toUtf8());
        store->set(PrefsKey::LANG, QStringLiteral("ko"));
        locales.load_lang();
        // Put back before the comparison, since a failing QCOMPARE leaves the function at once and
        // later cases would inherit the empty directory.
        qputenv("TAVELORIUM_SRC_DIR", old_src);
        QCOMPARE(exit_text(), QStringLiteral("Exit"));
    }
};

QTEST_MAIN(TestLocaleManager)
#include "tst_locale_manager.moc"
