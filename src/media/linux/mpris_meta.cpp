/*
 * Reads an MPRIS metadata dictionary into an AudioMeta record. parse_meta fetches each key through
 * the lookup helpers, which give nothing for a missing key or an unexpected type, so one odd entry
 * leaves the other fields intact. For the cover it first tries youtube_video_id on the track's
 * address and turns to the player's own art address only when that yields no id. No state is kept
 * between calls.
 */
#include "media/linux/mpris_meta.h"

#include <glib.h>

#include <QStringList>

namespace {

std::optional<QString> lookup_string(GVariant *dict, const char *key) {
    // Naming the type makes the lookup return null for a value of another type too, not just for a
    // missing key.
    GVariant *value = g_variant_lookup_value(dict, key, G_VARIANT_TYPE_STRING);
    if (!value)
        return std::nullopt;
    // Copied before the unref, because the characters belong to the variant.
    const QString text = QString::fromUtf8(g_variant_get_string(value, nullptr));
    g_variant_unref(value);
    return text;
}

std::optional<QStringList> lookup_strings(GVariant *dict, const char *key) {
    // No type is asked for, since an array and a plain string are both accepted; any other type
    // leaves `out` empty.
    GVariant *value = g_variant_lookup_value(dict, key, nullptr);
    if (!value)
        return std::nullopt;
    std::optional<QStringList> out;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        QStringList items;
        gsize n = 0;
        const gchar **strv = g_variant_get_strv(value, &n);
        for (gsize i = 0; i < n; ++i)
            items.append(QString::fromUtf8(strv[i]));
        // Only the array was allocated; the strings still belong to `value`, so they are copied
        // before its unref.
        g_free(strv);
        out = items;
    } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        // Some players send one artist as a plain string.
        out = QStringList{QString::fromUtf8(g_variant_get_string(value, nullptr))};
    }
    g_variant_unref(value);
    return out;
}

// Form decoding of one query name or value: '+' is a space, then %XX escapes
// as UTF-8.
QString decode_query_part(const QString &part) {
    QByteArray bytes = part.toUtf8();
    // Must come before the escapes are decoded, or an escaped plus would become a space as well:
    // "a%2Bb+c" gives "a+b c".
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

std::optional<QString> youtube_video_id(const QString &url, const QString &web_host) {
    // Scheme, then "//authority", then path, "?query" and "#fragment".
    qsizetype pos = 0;
    const qsizetype colon = url.indexOf(u':');
    if (colon > 0) {
        bool scheme = url[0].isLetter() && url[0].unicode() < 0x80;
        for (qsizetype i = 1; scheme && i < colon; ++i) {
            const char16_t c = url[i].unicode();
            scheme =
                c < 0x80 && (QChar(c).isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        }
        if (scheme)
            pos = colon + 1;
    }
    if (url.mid(pos, 2) != QLatin1String("//"))
        return std::nullopt;
    pos += 2;
    qsizetype end = pos;
    while (end < url.size() && url[end] != u'/' && url[end] != u'?' && url[end] != u'#')
        ++end;
    // The whole authority is compared, case included, so a port in the address must be in web_host
    // too.
    if (url.mid(pos, end - pos) != web_host)
        return std::nullopt;

    QString rest = url.mid(end);
    // The fragment is cut first, so a '?' inside it is not taken for the start of a query.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype question = rest.indexOf(u'?');
    if (question < 0)
        return std::nullopt;
    const QStringList pairs = rest.mid(question + 1).split(u'&');
    for (const QString &pair : pairs) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString value = decode_query_part(pair.mid(eq + 1));
        // Empty values are passed over, so "v=&v=abc" still gives "abc".
        if (value.isEmpty())
            continue;
        if (decode_query_part(pair.left(eq)) == QLatin1String("v"))
            return value;
    }
    return std::nullopt;
}

AudioMeta parse_meta(GVariant *metadata, const YouTubeHosts &hosts, const CoverOptions &covers) {
    AudioMeta meta;
    if (!metadata || !g_variant_is_of_type(metadata, G_VARIANT_TYPE_VARDICT))
        return meta;

    if (const std::optional<QStringList> artists = lookup_strings(metadata, "xesam:artist"))
        meta.artist = artists->join(QStringLiteral(", "));
    if (const std::optional<QString> title = lookup_string(metadata, "xesam:title"))
        meta.song = *title;
    if (const std::optional<QString> url = lookup_string(metadata, "xesam:url")) {
        if (const std::optional<QString> id = youtube_video_id(*url, hosts.web_host)) {
            meta.cover_url = QStringLiteral("https://") + hosts.thumbnail_host +
                             QStringLiteral("/vi/") + *id + QStringLiteral("/maxresdefault.jpg");
        }
    }
    if (!meta.cover_url) {
        if (const std::optional<QString> art = lookup_string(metadata, "mpris:artUrl")) {
            const CoverAddress cover = cover_from_art_url(*art, covers);
            meta.cover_url = cover.cover_url;
            meta.cover_file = cover.cover_file;
        }
    }
    return meta;
}
