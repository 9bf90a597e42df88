#pragma once

#include <QByteArray>
#include <QMetaType>

#include <array>
#include <cstdint>

// One emitted spectrum frame: either silence, or one level per band as a whole
// percentage 0..100 in band order. Silence and a frame whose levels are all 0
// are different things: only the capture decides a frame is silence.
class SpectrumFrame {
public:
    static constexpr int BANDS = 128;
    using Raw = std::array<std::uint8_t, BANDS>;

    // Silence.
    SpectrumFrame() = default;
    // Levels as percentages; `levels` holds BANDS bytes.
    explicit SpectrumFrame(QByteArray levels) : _levels(std::move(levels)) {}

    bool is_silence() const { return _levels.isEmpty(); }
    // BANDS bytes, each 0..100; empty for silence.
    const QByteArray &levels() const { return _levels; }

    // Percentages of one raw frame of 8-bit band levels: floor(v * 100 / 255).
    static QByteArray to_percentages(const Raw &raw);
    // True when every band rounds down to 0 %.
    static bool is_silent(const Raw &raw);

private:
    QByteArray _levels;
};

Q_DECLARE_METATYPE(SpectrumFrame)
