/*
 * Walks the host's interfaces and their address entries, and collects the broadcast addresses as
 * 32-bit numbers in the order found.
 */
#include "link/interface_broadcasts.h"

#include <QNetworkInterface>

QList<quint32> interface_broadcast_addresses() {
    QList<quint32> out;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::CanBroadcast))
            continue;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QHostAddress broadcast = entry.broadcast();
            // An entry without a broadcast address returns a null QHostAddress, whose protocol is
            // not IPv4.
            if (broadcast.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const quint32 address = broadcast.toIPv4Address();
            if (address != 0 && address != 0xffffffffu && !out.contains(address))
                out.append(address);
        }
    }
    return out;
}
