/*
 * Turns a now-playing record into the payload of a META datagram. to_json picks the members and
 * their order, to_bytes joins them into one JSON object, and json_quote_ascii quotes keys and text
 * values alike. Nothing is shared between calls.
 */
#include "media/core/audio_meta.h"

const AudioMeta::JsonField AudioMeta::JSON_FIELD_MAP[3] = {
    {&AudioMeta::song, "tr"},
    {&AudioMeta::artist, "ar"},
    {&AudioMeta::cover_url, "co"},
};

// An absent or empty text gives no member, so a record with nothing set yields `ty` alone.
AudioMeta::JsonMembers AudioMeta::to_json() const {
    JsonMembers out;
    out.append({QStringLiteral("ty"), QStringLiteral("meta")});
    for (const JsonField &f : JSON_FIELD_MAP) {
        const std::optional<QString> &value = this->*(f.field);
        if (has_text(value))
            out.append({QString::fromLatin1(f.key), *value});
    }
    // Tests presence, not truth: paused is sent as 0, and an absent state leaves `st` out.
    if (playing)
        out.append({QStringLiteral("st"), *playing ? 1 : 0});
    return out;
}

QByteArray json_quote_ascii(const QString &text) {
    static const char HEX[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    // Iterating UTF-16 code units gives surrogate pairs as two escapes for free.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'"':
            out.append("\\\"");
            continue;
        case u'\\':
            out.append("\\\\");
            continue;
        case u'\b':
            out.append("\\b");
            continue;
        case u'\f':
            out.append("\\f");
            continue;
        case u'\n':
            out.append("\\n");
            continue;
        case u'\r':
            out.append("\\r");
            continue;
        case u'\t':
            out.append("\\t");
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x7f) {
            out.append(char(u));
        } else {
            out.append("\\u");
            out.append(HEX[(u >> 12) & 0xf]);
            out.append(HEX[(u >> 8) & 0xf]);
            out.append(HEX[(u >> 4) & 0xf]);
            out.append(HEX[u & 0xf]);
        }
    }
    out.append('"');
    return out;
}

// A playing record with just the song "A" gives {"ty": "meta", "tr": "A", "st": 1}; numbers stay
// unquoted.
QByteArray AudioMeta::to_bytes() const {
    QByteArray out("{");
    bool first = true;
    for (const auto &[key, value] : to_json()) {
        if (!first)
            out.append(", ");
        first = false;
        out.append(json_quote_ascii(key));
        out.append(": ");
        if (value.typeId() == QMetaType::QString)
            out.append(json_quote_ascii(value.toString()));
        else
            out.append(QByteArray::number(value.toInt()));
    }
    out.append('}');
    return out;
}
