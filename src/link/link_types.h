#pragma once

// The link's vocabulary, for code that shows or names the link's state
// without owning it (the windows): including socket_manager.h would bring in
// the socket, the threads and the cover sender.

#include <QtCore/qobjectdefs.h>
#include <QtGlobal>

class LinkTypes {
    Q_GADGET

public:
    // The first u16 of every datagram.
    enum Type : quint16 {
        PONG = 1,
        COVER = 2,
        VISUALIZER = 3,
        VISUALIZER_ZERO = 4,
        CONNECT_FROM_PC = 5,
        CONNECT_FROM_MOB = 6,
        SET_SOURCE_TYPE = 7,
        PING = 8,
        COMMAND_PLAY = 10,
        COMMAND_NEXT = 11,
        COMMAND_PREV = 12,
        COMMAND_HI = 14,
        META = 15,
        COVER_LOSE = 16,
    };
    Q_ENUM(Type)

    enum Status {
        DISCONNECTED = 0,
        BROADCAST_CONNECTED = 1,
        DEVICE_PAIRED = 10,
        DIRECT_CONNECTED = 20,
    };
    Q_ENUM(Status)

    // The UDP port the link binds and sends to unless the user picks another
    // (set at configure time; the firewall rules open the same one).
    static constexpr int DEFAULT_PORT = TAV_LINK_PORT;
};
