#pragma once

#include "processor/curves/CurvePoint.h"

#include <array>
#include <cstddef>

/** The sixteen curves a processor keeps, indexed [curveIndex][slot].

    curveIndex 0..3: the ducking curves of the full band, LOW, MID and HIGH (slot 0 = A,
    slot 1 = B, both played). curveIndex 4..7: the ring curves of the same bands; only slot 0
    is played, slot 1 is kept and saved.
*/
struct CurveSet
{
    static constexpr int numCurveIndices = 8;
    static constexpr int numSlots = 2;
    static constexpr int firstRingIndex = 4;

    using Slots = std::array<Curve, numSlots>;

    /** Every list starts as the default ducking curve A. */
    CurveSet();

    Slots& operator[] (int curveIndex) noexcept { return lists[(std::size_t) curveIndex]; }
    const Slots& operator[] (int curveIndex) const noexcept { return lists[(std::size_t) curveIndex]; }

    std::array<Slots, numCurveIndices> lists;
};
