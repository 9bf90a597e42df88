#include "capture/frame_pace.h"

#include <algorithm>
#include <cmath>

void FramePace::began(Time t, bool whole_at_once) {
    _allowance = whole_at_once ? WHOLE_ALLOWANCE : WRITE_ALLOWANCE;
    std::optional<Time> foreseen;
    if (_has_anchor && t > _anchor) {
        // Frames taken between two beginnings are counted, but a frame missed
        // in the count must not halve the period: while the rhythm is known,
        // the span itself says how many frames it held.
        long frames = _since_anchor + 1;
        if (_agreeing > 0)
            frames = std::max(1L, long(std::lround(double((t - _anchor).count()) /
                                                   double(_period.count()))));
        if (steady())
            foreseen = _anchor + _period * frames;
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
    // While the rhythm holds, a beginning only nudges the schedule: what the
    // reader sees includes its own, varying, wake-up delay, and a schedule
    // that jumped with it would hand frames out unevenly.
    // Seen beginnings are late by the reader's own wake-up delay, never early:
    // the schedule follows the earliest of them at once and later ones only
    // slowly, and keeps its place when a single frame is late.
    if (foreseen && steady())
        _anchor = t < *foreseen ? t : *foreseen + (_disagreeing == 0 ? (t - *foreseen) / 8 : Duration{});
    else
        _anchor = t;
    _has_anchor = true;
    _since_anchor = 0;
    _must_see = false;
}

std::optional<FramePace::Foretold> FramePace::whole_at(Time wanted_from) const {
    if (!steady() || _must_see || _since_anchor >= FORETOLD_LIMIT)
        return std::nullopt;
    int index = _since_anchor + 1;
    Time whole = _anchor + _period * index + _allowance;
    while (whole < wanted_from - UNWANTED_MARGIN) {
        whole += _period;
        if (++index > FORETOLD_LIMIT)
            return std::nullopt;
    }
    return Foretold{whole, index - _since_anchor};
}

std::optional<FramePace::Time> FramePace::next_whole() const {
    if (!steady())
        return std::nullopt;
    return _anchor + _period * (_since_anchor + 1) + _allowance;
}

std::optional<FramePace::Duration> FramePace::period() const {
    if (!steady())
        return std::nullopt;
    return _period;
}
