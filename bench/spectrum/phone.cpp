// The phone's end of the spectrum benchmark: answers the desktop's hello with
// a pairing request (unless --no-pair), notes when every VISUALIZER arrives
// and which frame it carries, and sends the source-type commands it is told.
//
//   bench-spectrum-phone --log FILE [--port N] [--no-pair]
// Standard input: "stop" (SET_SOURCE_TYPE 3), "start" (SET_SOURCE_TYPE 2),
// "quit". Standard output: "PAIRED IP", "STREAMING" at the first frame.
#include "frame_code.h"
#include "link/link_types.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Takes the low byte first, so the bytes 0x34 0x12 give 0x1234 whatever the host's byte order. It
// checks no length: the receive loop tests for two bytes before reading the type and for four
// before reading the value after it.
std::uint16_t u16(const std::uint8_t *p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// Builds a four-byte datagram, type first and value second, each low byte first to match u16. The
// narrowing to eight bits drops the high half, so 0x1234 leaves as 0x34 0x12.
void send_u16s(int sock, const sockaddr_in &to, std::uint16_t a, std::uint16_t b) {
    const std::uint8_t data[4] = {std::uint8_t(a), std::uint8_t(a >> 8), std::uint8_t(b),
                                  std::uint8_t(b >> 8)};
    sendto(sock, data, sizeof data, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

} // namespace

int main(int argc, char **argv) {
    const char *log_path = nullptr;
    int port = LinkTypes::DEFAULT_PORT;
    bool pair = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--log" && i + 1 < argc)
            log_path = argv[++i];
        else if (arg == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (arg == "--no-pair")
            pair = false;
        else {
            std::fprintf(stderr, "usage: %s --log FILE [--port N] [--no-pair]\n", argv[0]);
            return 2;
        }
    }
    if (!log_path) {
        std::fprintf(stderr, "phone: --log is required\n");
        return 2;
    }

    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in here{};
    here.sin_family = AF_INET;
    here.sin_port = htons(std::uint16_t(port));
    here.sin_addr.s_addr = htonl(INADDR_ANY);
    if (sock < 0 || bind(sock, reinterpret_cast<sockaddr *>(&here), sizeof here) != 0) {
        std::perror("phone: bind");
        return 1;
    }
    // Into a pipe, stdout would be fully buffered; line buffering lets whoever started this
    // program see PAIRED and STREAMING as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Arrivals stay in memory until the loop ends, so no file write can delay the next receive.
    // The reserve holds 65,536 of them, about 36 minutes at 30 frames a second, before the vector
    // has to move.
    std::vector<std::pair<std::uint32_t, std::int64_t>> received;
    received.reserve(1 << 16);
    sockaddr_in desktop{};
    bool have_desktop = false;
    bool streaming = false;
    std::string input;

    for (;;) {
        pollfd fds[2] = {{sock, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A failed poll, for instance one interrupted by a signal, leaves nothing to act on, so
        // the wait starts again.
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents & POLLIN) {
            std::uint8_t data[1500];
            sockaddr_in from{};
            socklen_t from_size = sizeof from;
            const ssize_t n = recvfrom(sock, data, sizeof data, 0,
                                       reinterpret_cast<sockaddr *>(&from), &from_size);
            // Stamped before any parsing, and on the same monotonic clock the feeder logs with, so
            // on one machine the two logs' times can be subtracted directly.
            const std::int64_t at = frame_code::monotonic_ns();
            if (n >= 2) {
                const std::uint16_t type = u16(data);
                // 130 bytes are the two-byte type and 128 bands. Leading percentages 12, 34 and 56
                // decode to frame 123456.
                if (type == LinkTypes::VISUALIZER && n == 130) {
                    received.emplace_back(frame_code::decode(data + 2), at);
                    if (!streaming) {
                        streaming = true;
                        std::printf("STREAMING\n");
                    }
                } else if (type == LinkTypes::CONNECT_FROM_PC && n >= 4 && pair && !have_desktop) {
                    // Only the first hello pairs. Its source address and port become the target of
                    // every later command, and its second value is echoed back in the pairing
                    // request.
                    desktop = from;
                    have_desktop = true;
                    send_u16s(sock, desktop, LinkTypes::CONNECT_FROM_MOB, u16(data + 2));
                    char ip[INET_ADDRSTRLEN];
                    inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
                    std::printf("PAIRED %s\n", ip);
                }
            }
        }
        // A closed input may raise POLLHUP without POLLIN. Testing both lets read return 0, which
        // ends the loop and still writes the log.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // One read may end in mid-line, so the tail waits here: "sto" followed by "p\n" still
            // makes "stop".
            input.append(buffer, size_t(n));
            bool quit = false;
            for (auto eol = input.find('\n'); eol != std::string::npos; eol = input.find('\n')) {
                const std::string line = input.substr(0, eol);
                input.erase(0, eol + 1);
                // Quitting is only noted here, so commands after it in the same read are still
                // carried out. A stop or start that comes before pairing is dropped, as there is
                // no address to send it to.
                if (line == "quit")
                    quit = true;
                else if ((line == "stop" || line == "start") && have_desktop)
                    send_u16s(sock, desktop, LinkTypes::SET_SOURCE_TYPE, line == "stop" ? 3 : 2);
            }
            if (quit)
                break;
        }
    }

    // Reached by "quit" or end of input alike. Mode "w" replaces the log of an earlier run.
    FILE *log = std::fopen(log_path, "w");
    if (!log) {
        std::perror("phone: log");
        return 1;
    }
    for (const auto &[sequence, at] : received)
        std::fprintf(log, "%u %lld\n", sequence, static_cast<long long>(at));
    std::fclose(log);
    return 0;
}
