#include "capture/frame_pace.h"

#include <algorithm>
#include <cmath>

void FramePace::began(Time t) {
    if (_has_anchor && t > _anchor) {
        // Frames taken between two beginnings are counted, but a frame missed
        // in the count must not halve the period: while the rhythm is known,
        // the span itself says how many frames it held.
        long frames = _since_anchor + 1;
        if (_agreeing > 0)
            frames = std::max(1L, long(std::lround(double((t - _anchor).count()) /
                                                   double(_period.count()))));
        const Duration sample = (t - _anchor) / frames;
        const bool plausible = sample >= SHORTEST_PERIOD && sample <= LONGEST_PERIOD;
        const Duration off = sample > _period ? sample - _period : _period - sample;
        if (plausible && _agreeing > 0 && off <= TOLERANCE) {
            // A slow average: one late frame must not drag the rhythm along.
            _period = (_period * 3 + sample) / 4;
            ++_agreeing;
            _disagreeing = 0;
        } else if (_agreeing > 0 && ++_disagreeing < 2) {
            // One frame late (the writer was not scheduled in time) keeps
            // the rhythm; the next frames follow from this one.
        } else {
            _period = sample;
            _agreeing = plausible ? 1 : 0;
            _disagreeing = 0;
        }
    }
    _anchor = t;
    _has_anchor = true;
    _since_anchor = 0;
    _must_see = false;
}

std::optional<FramePace::Foretold> FramePace::whole_at(Time wanted_from) const {
    if (!steady() || _must_see || _since_anchor >= FORETOLD_LIMIT)
        return std::nullopt;
    int index = _since_anchor + 1;
    Time whole = _anchor + _period * index + WRITE_ALLOWANCE;
    while (whole < wanted_from) {
        whole += _period;
        if (++index > FORETOLD_LIMIT)
            return std::nullopt;
    }
    return Foretold{whole, index - _since_anchor};
}

std::optional<FramePace::Time> FramePace::next_whole() const {
    if (!steady())
        return std::nullopt;
    return _anchor + _period * (_since_anchor + 1) + WRITE_ALLOWANCE;
}

std::optional<FramePace::Duration> FramePace::period() const {
    if (!steady())
        return std::nullopt;
    return _period;
}
