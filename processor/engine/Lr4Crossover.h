#pragma once

#include "processor/engine/Biquad.h"

#include <cmath>

/** A fourth-order Linkwitz-Riley split: two Butterworth low-pass sections in series and two
    Butterworth high-pass sections in series at one cutoff. Each section computes in double
    from a float input and hands its output on rounded to float; that rounding is part of the
    sound and must not be optimised away.
*/
struct Lr4Crossover
{
    Biquad lowPass1, lowPass2, highPass1, highPass2;
    double cachedCutoff = -1.0;
    double cachedSampleRate = 0.0;

    /** Recomputes the coefficients only when the cutoff or the rate differ from the cached
        ones; the filter states are kept. Returns true when it recomputed.
    */
    bool setCutoff (double cutoffHz, double sampleRate) noexcept;

    void resetState() noexcept;

    /** One test for all eight states: their sum is finite exactly when each is, since states
        driven by float input stay far below the double range.
    */
    bool hasFiniteState() const noexcept
    {
        return std::isfinite (lowPass1.s1 + lowPass1.s2 + lowPass2.s1 + lowPass2.s2 + highPass1.s1 + highPass1.s2
                              + highPass2.s1 + highPass2.s2);
    }

    float lowPass (float u) noexcept
    {
        return (float) lowPass2.process ((float) lowPass1.process (u));
    }

    float highPass (float u) noexcept
    {
        return (float) highPass2.process ((float) highPass1.process (u));
    }
};
