#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class Prefs;
class QTranslator;

// The interface languages: picks the current one from the "lang" preference
// or the system locale, installs its translation and re-translates the
// visible windows. GUI thread only.
class LocaleManager {
public:
    // Shown to the user, in this order; the same index in `locale_codes`.
    const QStringList locale_names;
    // English is the source language and has no translation file.
    const QStringList locale_codes;

    // `system_locale_name` overrides the system locale's name (tests).
    explicit LocaleManager(Prefs &store, std::function<QString()> system_locale_name = {});
    ~LocaleManager();

    LocaleManager(const LocaleManager &) = delete;
    LocaleManager &operator=(const LocaleManager &) = delete;

    // (full name, language), e.g. ("pt_BR", "pt").
    static std::pair<QString, QString> get_system_locale();

    // The stored code when it is one of ours, else the system locale's full
    // name, else its language, else "en".
    QString get_current_locale() const;

    // Installs the current language's translation (none for English), with
    // Qt's own catalogue for the language so standard buttons and context
    // menus follow it too, and calls
    // retranslateUi() on every visible top-level widget that has one. Windows
    // offer it as a slot or Q_INVOKABLE; hidden ones re-translate themselves
    // when they are next shown.
    void load_lang();

    // Path of a language's compiled translation file in the assets folder.
    static QString translation_file(const QString &code);
    // Qt's own catalogue for a language ("qtbase_<code>") is looked for here.
    static QString qt_translations_dir();

private:
    std::pair<QString, QString> _system_locale() const;

    Prefs &_prefs;
    std::function<QString()> _system_locale_name;
    std::unique_ptr<QTranslator> _translator;
    std::unique_ptr<QTranslator> _qt_translator;
};

LocaleManager &locale_manager();
