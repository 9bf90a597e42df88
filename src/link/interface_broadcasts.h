#pragma once

#include <QList>
#include <QtGlobal>

// The directed broadcast address (host byte order) of every IPv4 network this
// host is on through an interface that is up, is not loopback and has one;
// each address once. The limited broadcast 255.255.255.255 leaves only by the
// default route, so a phone on another card's LAN hears only these.
QList<quint32> interface_broadcast_addresses();
