/*
 * Rewrites a name one code point at a time, remembering only whether the previous one was cased: a
 * cased letter becomes title case at the start of a run and lower case within it, and anything
 * else is copied unchanged.
 */
#include "media/linux/player_display_name.h"

#include <QChar>
#include <QList>

namespace {

bool is_cased(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
        return true;
    default:
        // Letters such as U+00AA have case mappings without a cased category.
        return QChar::toLower(c) != c || QChar::toUpper(c) != c;
    }
}

} // namespace

QString player_display_name(const QString &player_name) {
    QString out;
    out.reserve(player_name.size());
    bool previous_cased = false;
    // UCS-4 keeps a character that needs two UTF-16 units whole.
    for (const char32_t c : player_name.toUcs4()) {
        const bool cased = is_cased(c);
        const char32_t mapped =
            cased ? (previous_cased ? QChar::toLower(c) : QChar::toTitleCase(c)) : c;
        const char32_t one[] = {mapped};
        out += QString::fromUcs4(one, 1);
        previous_cased = cased;
    }
    return out;
}
