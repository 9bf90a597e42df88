/*
 * Converts a variant to int by its stored type, giving the fallback instead of a wrapped or partly
 * read number. Small integers and booleans convert directly, while wider integers, floating-point
 * numbers and texts are checked first.
 */
#include "prefs/utils.h"

#include <cmath>
#include <limits>

std::optional<int> toInt(const QVariant &value, std::optional<int> fallback) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        return value.toInt();
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // The range is tested in 64 bits, before the narrowing cast could lose high bits.
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return fallback;
        return int(v);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Truncating before the range test lets 2147483647.9 pass as 2147483647; NaN and
        // infinities give the fallback.
        const double d = std::trunc(value.toDouble());
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return fallback;
        return int(d);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return fallback;
        // QString::toInt would also take "0x.." with base 0; base 10 is explicit.
        int start = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
        // A lone sign has no digits: "-" has start 1 and size 1.
        if (start == text.size())
            return fallback;
        for (int i = start; i < text.size(); ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return fallback;
        }
        bool ok = false;
        // Only overflow can still fail here, as with "2147483648".
        const int v = text.toInt(&ok, 10);
        return ok ? std::optional<int>(v) : fallback;
    }
    default:
        return fallback;
    }
}
