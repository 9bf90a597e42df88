// The least a spectrum streamer can do, to measure the application against:
// one thread reads 128-byte frames from the pipe, keeps one per 33 ms,
// converts it to percentages and sends it as one VISUALIZER datagram.
//
//   bench-spectrum-reference FIFO PHONE_IP PORT
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::int64_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

bool read_full(int fd, std::uint8_t *data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FIFO PHONE_IP PORT\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(std::atoi(argv[3])));
    if (fd < 0 || sock < 0 || inet_pton(AF_INET, argv[2], &to.sin_addr) != 1) {
        std::fprintf(stderr, "reference: cannot set up: %s\n", std::strerror(errno));
        return 1;
    }

    std::array<std::uint8_t, 128> raw{};
    std::array<std::uint8_t, 130> datagram{};
    datagram[0] = 3; // VISUALIZER, little-endian
    std::int64_t reference = now_ms();
    while (read_full(fd, raw.data(), raw.size())) {
        const std::int64_t t = now_ms();
        if (t - reference < 33)
            continue;
        reference = t;
        for (size_t i = 0; i < raw.size(); ++i)
            datagram[i + 2] = std::uint8_t(raw[i] * 100 / 255);
        sendto(sock, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&to),
               sizeof to);
    }
    return 0;
}
