#pragma once

#include <chrono>
#include <optional>

// Learns the steady rhythm of a writer that sends frames at a fixed rate, from
// the moments frames are seen to begin, and foretells when a later frame will
// be whole. A reader can then sleep until the frame it wants is complete
// instead of waking when its first bytes arrive and again for the rest.
// Not thread-safe: one reader owns it.
class FramePace {
public:
    using Time = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    // From the first bytes of a frame until it is whole; a writer that trickles
    // a frame out takes a few tenths of a millisecond.
    static constexpr Duration WRITE_ALLOWANCE = std::chrono::microseconds(800);
    // Beginnings that must agree before anything is foretold.
    static constexpr int AGREEING_NEEDED = 3;
    // How far two beginnings may stray from the rhythm and still agree.
    static constexpr Duration TOLERANCE = std::chrono::microseconds(700);
    // Frames taken without seeing them begin before a beginning must be seen
    // again: small errors in the period add up with every foretold frame.
    static constexpr int FORETOLD_LIMIT = 8;
    static constexpr Duration SHORTEST_PERIOD = std::chrono::milliseconds(2);
    static constexpr Duration LONGEST_PERIOD = std::chrono::milliseconds(100);

    // A frame's first bytes were seen at `t`.
    void began(Time t);
    // A frame was taken without its beginning being seen.
    void taken_unseen() { ++_since_anchor; }
    // A foretold frame was not whole: the rhythm must be seen again.
    void lost() { _must_see = true; }

    struct Foretold {
        Time whole;   // when the frame will be whole
        int frames;   // frames not yet taken that are whole by then, itself included
    };
    // The first frame not yet taken that is whole no earlier than
    // `wanted_from`; nothing while the rhythm is unknown or last seen too
    // many frames ago.
    std::optional<Foretold> whole_at(Time wanted_from) const;
    // When the first frame not yet taken should have been whole, while the
    // rhythm is known.
    std::optional<Time> next_whole() const;
    // The writer's period, once it is steady.
    std::optional<Duration> period() const;

private:
    bool steady() const { return _has_anchor && _agreeing >= AGREEING_NEEDED; }

    Time _anchor{};
    bool _has_anchor = false;
    int _since_anchor = 0; // frames after the anchor's frame taken since
    Duration _period{};
    int _agreeing = 0;
    int _disagreeing = 0;
    bool _must_see = false;
};
