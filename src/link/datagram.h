#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Wire helpers: every integer on the link is 16-bit unsigned little-endian.
namespace datagram {

// The pairing constant the phone app shares (set at configure time).
inline constexpr quint16 SECRET_INT = TAV_SECRET_INT;

std::optional<quint16> read_u16(const QByteArray &data, qsizetype offset);
void append_u16(QByteArray &out, quint16 value);
QByteArray typed(quint16 type, const QByteArray &payload = {});

// IPv4 address in host byte order <-> dotted text.
QString ipv4_to_text(quint32 address);
std::optional<quint32> ipv4_from_text(const QString &text);

} // namespace datagram
