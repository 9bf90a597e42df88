#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

// Builds a record's payload from its shortenable texts (a title, an artist).
using RecordEncoder = std::function<QByteArray(const QStringList &texts)>;

// The payload `encode` makes of `texts`, when it has at most `max_size` bytes.
// Otherwise the texts are cut to one common length, the longest that fits, so
// the longest text loses most; a surrogate pair is never split. Nothing when
// even empty texts do not fit. `encode` must not grow when its texts shrink.
std::optional<QByteArray> fit_record(const QStringList &texts, qsizetype max_size,
                                     const RecordEncoder &encode);
