#include "link/fit_record.h"

#include <algorithm>

namespace {

QStringList cut(const QStringList &texts, qsizetype length) {
    QStringList out;
    out.reserve(texts.size());
    for (const QString &text : texts) {
        if (text.size() <= length) {
            out.append(text);
            continue;
        }
        qsizetype end = length;
        if (end > 0 && text.at(end - 1).isHighSurrogate())
            --end;
        out.append(text.left(end));
    }
    return out;
}

} // namespace

std::optional<QByteArray> fit_record(const QStringList &texts, qsizetype max_size,
                                     const RecordEncoder &encode) {
    QByteArray whole = encode(texts);
    if (whole.size() <= max_size)
        return whole;
    qsizetype longest = 0;
    for (const QString &text : texts)
        longest = std::max(longest, text.size());
    // Largest length in [0, longest) that fits; `best` holds its payload.
    std::optional<QByteArray> best;
    qsizetype lo = 0, hi = longest - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        QByteArray payload = encode(cut(texts, mid));
        if (payload.size() <= max_size) {
            best = std::move(payload);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
