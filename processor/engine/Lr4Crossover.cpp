/*
 * Sets all four sections from one cutoff and clears their states together, so the low and high
 * chains always share one crossover point.
 */
#include "processor/engine/Lr4Crossover.h"

bool Lr4Crossover::setCutoff (double cutoffHz, double sampleRate) noexcept
{
    // The comparison is exact, and the cache starts at a cutoff of -1, so a first call with a
    // usable cutoff recomputes.
    if (cutoffHz == cachedCutoff && sampleRate == cachedSampleRate)
        return false;

    cachedCutoff = cutoffHz;
    cachedSampleRate = sampleRate;

    lowPass1.setButterworthLowPass (cutoffHz, sampleRate);
    lowPass2.setButterworthLowPass (cutoffHz, sampleRate);
    highPass1.setButterworthHighPass (cutoffHz, sampleRate);
    highPass2.setButterworthHighPass (cutoffHz, sampleRate);
    return true;
}

void Lr4Crossover::resetState() noexcept
{
    lowPass1.resetState();
    lowPass2.resetState();
    highPass1.resetState();
    highPass2.resetState();
}
