// Stands in for cava in the spectrum benchmark: started with "-p CONFIG", it
// writes numbered frames to the configuration's raw_target at a steady rate
// and logs when each one left, so the far end can tell each frame's delay.
//
// Environment: BENCH_FEED_LOG (where "sequence monotonic_ns" lines go),
// BENCH_FEED_FPS (default 60, cava's own default rate), BENCH_FEED_BYTES=1
// (each frame as one-byte writes, as cava writes them; the time logged is
// then that of its last byte, when the frame is whole).
#include "frame_code.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile sig_atomic_t g_stop = 0;

void on_signal(int) {
    g_stop = 1;
}

std::string raw_target(const char *config_path) {
    std::ifstream config(config_path);
    std::string line;
    while (std::getline(config, line)) {
        const auto at = line.find("raw_target");
        if (at == std::string::npos)
            continue;
        const auto eq = line.find('=', at);
        if (eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r") + 1);
        return value;
    }
    return {};
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3 || std::strcmp(argv[1], "-p") != 0) {
        std::fprintf(stderr, "usage: %s -p CONFIG\n", argv[0]);
        return 2;
    }
    const std::string target = raw_target(argv[2]);
    if (target.empty()) {
        std::fprintf(stderr, "feeder: no raw_target in %s\n", argv[2]);
        return 1;
    }
    const char *fps_text = std::getenv("BENCH_FEED_FPS");
    const long fps = fps_text ? std::atol(fps_text) : 60;
    const char *log_path = std::getenv("BENCH_FEED_LOG");
    const char *bytes_text = std::getenv("BENCH_FEED_BYTES");
    const bool byte_at_a_time = bytes_text && std::strcmp(bytes_text, "1") == 0;

    struct sigaction action {};
    action.sa_handler = on_signal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // The capture creates its pipe only after starting us.
    for (int i = 0; i < 500 && target != "/dev/stdout" && access(target.c_str(), F_OK) != 0; ++i)
        usleep(10'000);
    const int fd =
        target == "/dev/stdout" ? STDOUT_FILENO : open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "feeder: %s: %s\n", target.c_str(), std::strerror(errno));
        return 1;
    }

    // Appended and flushed as we go: the capture kills its child with SIGKILL.
    FILE *log = log_path ? std::fopen(log_path, "a") : nullptr;
    const std::int64_t period = 1'000'000'000 / (fps > 0 ? fps : 60);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (std::uint32_t sequence = 0; !g_stop;
         sequence = (sequence + 1) % frame_code::MAX_SEQUENCE) {
        const auto frame = frame_code::encode(sequence);
        std::int64_t sent = frame_code::monotonic_ns();
        if (byte_at_a_time) {
            size_t done = 0;
            while (done < frame.size() && write(fd, frame.data() + done, 1) == 1)
                ++done;
            if (done < frame.size())
                break;
            sent = frame_code::monotonic_ns();
        } else if (write(fd, frame.data(), frame.size()) != ssize_t(frame.size())) {
            break;
        }
        if (log) {
            std::fprintf(log, "%u %lld\n", sequence, static_cast<long long>(sent));
            std::fflush(log);
        }
        next.tv_nsec += period;
        while (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    if (log)
        std::fclose(log);
    return 0;
}
