/*
 * Picks the interface language and installs its translations. load_lang() gets the code from
 * get_current_locale(), takes both translators out, loads and installs them again for that code,
 * and then has the visible windows redo their texts. The translators are members reused from call
 * to call, so it can run again after the preference changes.
 */
#include "shell/locale_manager.h"

#include "prefs/definitions.h"
#include "prefs/prefs.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QTranslator>
#include <QWidget>

namespace {

const QString ENGLISH = QStringLiteral("en");

// "pt_BR" gives ("pt_BR", "pt"); a name without an underscore, such as "de", gives the same text
// twice.
std::pair<QString, QString> split_locale(const QString &name) {
    return {name, name.section(QLatin1Char('_'), 0, 0)};
}

} // namespace

LocaleManager::LocaleManager(Prefs &store, std::function<QString()> system_locale_name)
    : locale_names({
          QStringLiteral("Deutsch"),
          QStringLiteral("English"),
          QStringLiteral("Español"),
          QStringLiteral("Français"),
          QStringLiteral("한국어"),
          QStringLiteral("Português (Brasil)"),
          QStringLiteral("Русский"),
          QStringLiteral("日本語"),
      }),
      locale_codes({
          QStringLiteral("de"),
          QStringLiteral("en"),
          QStringLiteral("es"),
          QStringLiteral("fr"),
          QStringLiteral("ko"),
          QStringLiteral("pt_BR"),
          QStringLiteral("ru"),
          QStringLiteral("ja"),
      }),
      _prefs(store), _system_locale_name(std::move(system_locale_name)) {}

// Defined here because the header only forward-declares QTranslator, and unique_ptr needs the
// complete type to delete it.
LocaleManager::~LocaleManager() = default;

std::pair<QString, QString> LocaleManager::get_system_locale() {
    return split_locale(QLocale::system().name());
}

QString LocaleManager::get_current_locale() const {
    // A preference that is unset or names a language outside the list is passed over, and the
    // system locale decides.
    const QString stored = _prefs.get_raw(PrefsKey::LANG).value_or(QString());
    if (locale_codes.contains(stored))
        return stored;
    const auto [full, language] = _system_locale();
    if (locale_codes.contains(full))
        return full;
    // "de_AT" is not in the list but its language "de" is, so German is used. "pt_PT" shortens to
    // "pt", which is not listed either, and ends in English.
    if (locale_codes.contains(language))
        return language;
    return ENGLISH;
}

void LocaleManager::load_lang() {
    const QString code = get_current_locale();
    // Both come out before anything is loaded, so a switch to English leaves neither installed.
    // The first call creates them instead.
    for (std::unique_ptr<QTranslator> *translator : {&_translator, &_qt_translator}) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        else
            *translator = std::make_unique<QTranslator>();
    }

    if (code != ENGLISH) {
        // A missing or unreadable file leaves the texts in English.
        if (_qt_translator->load(QStringLiteral("qtbase_") + code, qt_translations_dir()))
            QCoreApplication::installTranslator(_qt_translator.get());
        // Ours last: the translator installed last is asked first.
        if (_translator->load(translation_file(code)))
            QCoreApplication::installTranslator(_translator.get());
    }

    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        // The lookup skips windows without the method, where invokeMethod() would fail with a
        // warning. The direct connection finishes each window's update before the loop goes on.
        if (widget->metaObject()->indexOfMethod("retranslateUi()") >= 0)
            QMetaObject::invokeMethod(widget, "retranslateUi", Qt::DirectConnection);
    }
}

QString LocaleManager::translation_file(const QString &code) {
    return QDir(ASSETS_DIR()).filePath(QStringLiteral("langs/") + code + QStringLiteral(".qm"));
}

QString LocaleManager::qt_translations_dir() {
#if defined(Q_OS_WIN)
    // Windows has no system Qt: the program brings Qt's catalogues itself.
    return QDir(ASSETS_DIR()).filePath(QStringLiteral("langs/qt"));
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

std::pair<QString, QString> LocaleManager::_system_locale() const {
    return _system_locale_name ? split_locale(_system_locale_name()) : get_system_locale();
}

LocaleManager &locale_manager() {
    static LocaleManager instance(prefs());
    return instance;
}
