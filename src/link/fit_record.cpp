/*
 * Fits a record to a size limit by measuring the encoder's real output: first the full texts, then
 * a binary search for the longest common cut.
 */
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
        // The length counts UTF-16 units, so a cut can fall after the first half of a pair; that
        // half is dropped too.
        if (end > 0 && text.at(end - 1).isHighSurrogate())
            --end;
        out.append(text.left(end));
    }
    return out;
}

} // namespace

std::optional<QByteArray> fit_record(const QStringList &texts, qsizetype max_size,
                                     const RecordEncoder &encode, const QStringList &whole) {
    QByteArray all = encode(texts + whole);
    if (all.size() <= max_size)
        return all;
    QStringList kept = whole;
    // Not even beside empty texts: the record goes without them.
    if (!whole.isEmpty() &&
        encode(QStringList(texts.size(), QString()) + whole).size() > max_size) {
        // Empty strings keep the number and order of texts the encoder gets.
        kept = QStringList(whole.size(), QString());
        all = encode(texts + kept);
        if (all.size() <= max_size)
            return all;
    }
    qsizetype longest = 0;
    for (const QString &text : texts)
        longest = std::max(longest, text.size());
    // Largest length in [0, longest) that fits; `best` holds its payload.
    std::optional<QByteArray> best;
    // The full length has already failed, so the search starts one below it; when all texts are
    // empty, hi is -1 and nothing is returned.
    qsizetype lo = 0, hi = longest - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        QByteArray payload = encode(cut(texts, mid) + kept);
        if (payload.size() <= max_size) {
            best = std::move(payload);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
