#pragma once

#include "processor/engine/ScopeData.h"

#include <cmath>

/** How the scope maps milliseconds to the 4096 columns of one bar, at the tempo and bar length
    the engine last stored. Made afresh whenever it is needed, so it follows tempo changes. */
struct BarTiming
{
    static constexpr int numColumns = ScopeData::numColumns;

    /** Milliseconds per column. A tempo below 1 bpm (or none at all) counts as 1 bpm. */
    double msPerColumn = 0.0;

    static BarTiming fromTempo (double bpm, double barLengthQuarters) noexcept
    {
        const double tempo = bpm > 1.0 ? bpm : 1.0;
        return { barLengthQuarters * 60000.0 / tempo * (1.0 / numColumns) };
    }

    static BarTiming fromScope (const ScopeData& scope) noexcept
    {
        return fromTempo (scope.bpm.load(), scope.barLengthQuarters.load());
    }

    double barMs() const noexcept { return msPerColumn * numColumns; }

    /** The shift as a column of the bar, 0 <= result < 4096. Less than half a column either
        side of the bar start shows the bar unshifted. */
    float shiftColumns (double shiftMs) const noexcept
    {
        double r = std::fmod (shiftMs / msPerColumn, (double) numColumns);

        if (r < 0.0)
            r += numColumns;

        const auto columns = (float) r;

        if (!std::isfinite (columns) || columns < 0.5f || columns >= (float) numColumns - 0.5f)
            return 0.0f;

        return columns;
    }

    /** A shift in milliseconds wrapped into one bar: 0 <= result < barMs. */
    double wrapShift (double ms) const noexcept
    {
        const double bar = barMs();
        double wrapped = std::fmod (ms, bar);

        if (wrapped < 0.0)
            wrapped += bar;

        // A tiny negative remainder plus a whole bar rounds to the bar itself.
        return wrapped < bar ? wrapped : 0.0;
    }
};
