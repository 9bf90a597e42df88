#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

// Builds a record's payload from its texts: the shortenable ones (a title, an
// artist) followed by those that go whole or not at all (a cover address).
using RecordEncoder = std::function<QByteArray(const QStringList &texts)>;

// The payload `encode` makes of `texts` and `whole`, when it has at most
// `max_size` bytes. Otherwise `texts` are cut to one common length, the
// longest that fits, so the longest text loses most; a surrogate pair is never
// split. A cut address leads nowhere: only when even empty `texts` leave no
// room for `whole` are those left out (handed over empty) instead, and
// `texts` fitted again. Nothing when even empty texts do not fit.
// `encode` must not grow when its texts shrink.
std::optional<QByteArray> fit_record(const QStringList &texts, qsizetype max_size,
                                     const RecordEncoder &encode, const QStringList &whole = {});
