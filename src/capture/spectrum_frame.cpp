#include "capture/spectrum_frame.h"

#include <algorithm>

QByteArray SpectrumFrame::to_percentages(const Raw &raw) {
    QByteArray levels(BANDS, Qt::Uninitialized);
    for (int i = 0; i < BANDS; ++i)
        levels[i] = char(raw[i] * 100 / 255);
    return levels;
}

bool SpectrumFrame::is_silent(const Raw &raw) {
    // 2 * 100 / 255 is the last level that still rounds down to 0 %.
    return std::all_of(raw.begin(), raw.end(), [](std::uint8_t v) { return v <= 2; });
}
