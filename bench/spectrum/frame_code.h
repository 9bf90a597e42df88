#pragma once

// Frames that carry their own sequence number through the capture's
// conversion: bands 0..2 hold it in base 100 as raw levels whose percentage
// is exactly the digit, every other band a steady non-silent level.

#include <array>
#include <cstdint>
#include <ctime>

namespace frame_code {

inline constexpr int BANDS = 128;
inline constexpr std::uint32_t MAX_SEQUENCE = 100 * 100 * 100;

inline std::uint8_t raw_for_percent(int percent) {
    // The smallest raw level whose floor(v * 100 / 255) is `percent`.
    return std::uint8_t((percent * 255 + 99) / 100);
}

inline std::array<std::uint8_t, BANDS> encode(std::uint32_t sequence) {
    std::array<std::uint8_t, BANDS> frame;
    frame.fill(200);
    frame[0] = raw_for_percent(int(sequence / 10000 % 100));
    frame[1] = raw_for_percent(int(sequence / 100 % 100));
    frame[2] = raw_for_percent(int(sequence % 100));
    return frame;
}

// From the percentages of a VISUALIZER payload.
inline std::uint32_t decode(const std::uint8_t *percentages) {
    return std::uint32_t(percentages[0]) * 10000 + std::uint32_t(percentages[1]) * 100 +
           percentages[2];
}

inline std::int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace frame_code
