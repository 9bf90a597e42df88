/*
 * Converts 16-bit integers and IPv4 addresses between their wire or text form and host values by
 * shifting, so the result does not depend on the host's byte order.
 */
#include "link/datagram.h"

#include <QStringList>

namespace datagram {

std::optional<quint16> read_u16(const QByteArray &data, qsizetype offset) {
    if (offset < 0 || data.size() < offset + 2)
        return std::nullopt;
    // Through quint8, as a negative char would otherwise fill the upper bits of the result.
    const auto lo = quint8(data[offset]);
    const auto hi = quint8(data[offset + 1]);
    return quint16(lo | (hi << 8));
}

void append_u16(QByteArray &out, quint16 value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

QByteArray typed(quint16 type, const QByteArray &payload) {
    QByteArray out;
    out.reserve(2 + payload.size());
    append_u16(out, type);
    out.append(payload);
    return out;
}

QString ipv4_to_text(quint32 a) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(a >> 24)
        .arg((a >> 16) & 0xff)
        .arg((a >> 8) & 0xff)
        .arg(a & 0xff);
}

std::optional<quint32> ipv4_from_text(const QString &text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 out = 0;
    for (const QString &p : parts) {
        bool ok = false;
        // Base 10 is fixed, so "010" reads as 10 and not as octal 8.
        const uint v = p.toUInt(&ok, 10);
        if (!ok || v > 255 || p.isEmpty() || p.size() > 3)
            return std::nullopt;
        out = (out << 8) | v;
    }
    return out;
}

} // namespace datagram
