#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// The active player's now-playing state. Every field may be absent; an empty
// text counts as absent wherever a field is tested.
struct AudioMeta {
    std::optional<QString> song;
    std::optional<QString> artist;
    std::optional<QString> cover_url;
    std::optional<QString> cover_file; // a local image; travels as a cover transfer, never in JSON
    std::optional<bool> playing;       // true playing, false paused, absent otherwise

    // Ordered JSON members; the order is part of the wire format.
    using JsonMembers = QList<std::pair<QString, QVariant>>;

    // The fields that map one-to-one onto JSON string members, in wire order.
    struct JsonField {
        std::optional<QString> AudioMeta::*field;
        const char *key;
    };
    static const JsonField JSON_FIELD_MAP[3];

    JsonMembers to_json() const;
    // Payload of a META datagram: one line of pure-ASCII JSON, ", " and ": "
    // as separators.
    QByteArray to_bytes() const;

    bool operator==(const AudioMeta &other) const = default;
};

using OptionalAudioMeta = std::optional<AudioMeta>;

// Quotes and escapes a text the way the META payload needs it: printable ASCII
// stays, everything else becomes a short escape or \uXXXX (lower-case hex,
// surrogate pairs above U+FFFF).
QByteArray json_quote_ascii(const QString &text);

// True when the optional text is present and not empty.
inline bool has_text(const std::optional<QString> &text) {
    return text && !text->isEmpty();
}

Q_DECLARE_METATYPE(AudioMeta)
Q_DECLARE_METATYPE(OptionalAudioMeta)
