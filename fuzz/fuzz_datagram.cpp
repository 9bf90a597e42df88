// Feeds arbitrary datagrams to the link's dispatcher, from the paired phone and
// from strangers, with a cover on record so lost-chunk requests resend it.

#include "cover_image_bytes.h"
#include "fake_udp_socket.h"
#include "link/datagram.h"
#include "link/socket_manager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

// Drives one long-lived link over a fake network by passing datagrams straight to its handler. The
// first input builds the world: open the link, pair it with a hand-made request, then send a
// cover. Later inputs reuse that link, so its state carries over between them.
struct SocketManagerFuzzAccess {
    static void handle(SocketManager &link, const ReceivedDatagram &d) { link._handle_datagram(d); }
};

namespace {

constexpr quint32 PHONE = 0x0a000002;

struct World {
    std::shared_ptr<FakeNetwork> net = std::make_shared<FakeNetwork>();
    // Members die in reverse order, so the link goes before the cover's directory and the network.
    QTemporaryDir dir;
    std::unique_ptr<SocketManager> link;

    World() {
        SocketManager::Timing timing;
        timing.search_delay = std::chrono::milliseconds(1);
        timing.direct_delay = std::chrono::milliseconds(1);
        timing.pairing_hello_gap = std::chrono::milliseconds(0);
        timing.cover_chunk_gap = std::chrono::milliseconds(0);
        link = std::make_unique<SocketManager>(
            [](int type, const QByteArray &payload) {
                // The application's handler likewise refuses a source type shorter than two bytes.
                if (type == SocketManager::SET_SOURCE_TYPE)
                    return payload.size() >= 2;
                return true;
            },
            timing, net->factory());
        link->connect_socket();
        QByteArray pair;
        datagram::append_u16(pair, SocketManager::CONNECT_FROM_MOB);
        datagram::append_u16(pair, datagram::SECRET_INT);
        SocketManagerFuzzAccess::handle(*link, {pair, PHONE, SocketManager::DEFAULT_PORT});
        const QString cover = dir.filePath(QStringLiteral("cover.bin"));
        QFile f(cover);
        f.open(QIODevice::WriteOnly);
        f.write(cover_image_bytes(3000));
        // Closing flushes the 3000 bytes before the link is given the path.
        f.close();
        link->send_cover_file(cover);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_datagram";
    static char *argv[] = {name, nullptr};
    // Built before the world, so destroyed after it.
    static QCoreApplication app(argc, argv);
    static World world;
    if (size < 1)
        return 0;
    // First byte: who sends it. Pairing requests from strangers are allowed
    // through rarely, since each one re-creates the socket.
    const quint32 sender = (data[0] & 1) ? PHONE : 0x0a000000u + data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (sender != PHONE && datagram::read_u16(bytes, 0) == SocketManager::CONNECT_FROM_MOB &&
        data[0] != 0xfe)
        return 0;
    SocketManagerFuzzAccess::handle(*world.link, {bytes, sender, SocketManager::DEFAULT_PORT});
    // The network outlives each input, so its record of sent datagrams is emptied here.
    world.net->clear_sent();
    return 0;
}
