#include "processor/engine/SidechainEngine.h"

#include "processor/engine/RoundHalfAway.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

SidechainEngine::SidechainEngine()
{
    initCurveTables (std::span<CurveTable, numCurveTables> (tables));
}

void SidechainEngine::prepare (double newSampleRate, int maxBlockSize)
{
    // A host that announces no usable rate or block size must not size the lines from it.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 48000.0;
    const auto blockSize = (size_t) std::max (maxBlockSize, 0);

    const auto lineLength = blockSize + (size_t) std::ceil (0.02 * sampleRate) + 5;
    delayL.assign (lineLength, 0.0f);
    delayR.assign (lineLength, 0.0f);
    delaySc.assign (delayL.size(), 0.0f);
    delayLength = (std::int32_t) lineLength;

    writeIndex = 0;
    currentDelay = previousDelay = -1;
    crossfadeRemaining = 0;
    crossfadeLength = std::max (roundHalfAway (0.01 * sampleRate), 1);

    detector.prepare (sampleRate);

    for (auto& smoother : bandGainSmoothers)
        smoother.value = 1.0f;

    // 10 ms in either direction.
    bypassSmoother.value = 1.0f;
    bypassSmoother.coefFalling = bypassSmoother.coefRising = (float) std::exp (-1.0 / (0.01 * sampleRate));

    for (auto* crossovers : { lowSplit, lowCompensation, highSplit })
        for (int channel = 0; channel < 2; ++channel)
            crossovers[channel].resetState();

    phase = 1.0;
    idle = true;
    rampLength = 0;
    countdown = 0;

    carrierPeak = 0.0f;
    carrierPeakDecay = (float) std::exp (-1.0 / (0.05 * sampleRate));
    std::fill (&toneStates[0][0], &toneStates[0][0] + 8, 0.0f);

    const auto ringCoefficient = (float) std::exp (-1.0 / (0.001 * sampleRate));

    for (auto& smoother : ringAmountSmoothers)
    {
        smoother.value = 0.0f;
        smoother.coefFalling = smoother.coefRising = ringCoefficient;
    }

    std::fill (std::begin (keptGains), std::end (keptGains), 1.0f);
    std::fill (std::begin (targetGains), std::end (targetGains), 1.0f);

    lastGridIndex = -1;
    cachedSmooth = -1.0f;
    cachedRingTone = -1.0f;
    scopeSampleCounter = 0;
    columnPeakOutput = 0.0f;
    columnPeakSidechain = 0.0f;
    columnMinGain = 1.0f;
    columnHit = false;
    hitPending = false;
    openColumn = -1;
    firstBlock = true;
}

void SidechainEngine::useInstructionSet (InstructionSet set) noexcept
{
    instructionSet = set;
    detector.useInstructionSet (set);
}

void SidechainEngine::updateParameters (const EngineParams& params) noexcept
{
    detector.configure (params);

    const float highCrossoverHz = std::max (1.5f * params.xLow, params.xHigh);

    for (int channel = 0; channel < 2; ++channel)
    {
        lowSplit[channel].setCutoff (params.xLow, sampleRate);
        lowCompensation[channel].setCutoff (highCrossoverHz, sampleRate);
        highSplit[channel].setCutoff (highCrossoverHz, sampleRate);
    }

    if (params.ringTone != cachedRingTone)
    {
        toneCoefficient = (float) (1.0 - std::exp (-2.0 * std::numbers::pi * std::min ((double) params.ringTone, 0.45 * sampleRate) / sampleRate));
        cachedRingTone = params.ringTone;
    }

    if (params.outGain != cachedOutGain)
    {
        outputGain = (float) std::pow (10.0, params.outGain / 20.0);
        cachedOutGain = params.outGain;
    }

    if (params.smooth != cachedSmooth)
    {
        // The gain falls with the Smooth time and recovers with half of it.
        const double fallMs = params.smooth;
        const double riseMs = 0.5 * params.smooth;
        const double ringMs = std::max (params.smooth, 0.5f);

        for (int band = 0; band < 4; ++band)
        {
            bandGainSmoothers[band].coefFalling = fallMs > 0.0 ? (float) std::exp (-1.0 / (fallMs * 0.001 * sampleRate)) : 0.0f;
            bandGainSmoothers[band].coefRising = riseMs > 0.0 ? (float) std::exp (-1.0 / (riseMs * 0.001 * sampleRate)) : 0.0f;
            ringAmountSmoothers[band].coefFalling = ringAmountSmoothers[band].coefRising = (float) std::exp (-1.0 / (ringMs * 0.001 * sampleRate));
        }

        cachedSmooth = params.smooth;
    }
}

/** A non-finite main input sample, or a finite one so large that a filter overflows, would
    leave a filter or tone state non-finite for good, and every later output with it; a
    non-finite setting would do the same to a smoother. So each block starts by putting any
    such state that this block is about to use back to rest (a state not in use is looked at
    in the first block that uses it again). The bad samples themselves still pass through the
    delay line once, so the output is finite again one delay plus one block after the last of
    them. With finite states nothing changes.
*/
void SidechainEngine::restartNonFiniteStates (const EngineParams& params) noexcept
{
    if (params.multiband)
        for (auto* crossovers : { lowSplit, lowCompensation, highSplit })
            for (int channel = 0; channel < 2; ++channel)
                if (!crossovers[channel].hasFiniteState())
                    crossovers[channel].resetState();

    if (params.ringOn && params.ringToneFilters())
        for (auto& band : toneStates)
            for (auto& state : band)
                if (!std::isfinite (state))
                    state = 0.0f;

    for (int band = 0; band < 4; ++band)
    {
        if (!std::isfinite (bandGainSmoothers[band].value))
            bandGainSmoothers[band].value = 1.0f;

        if (!std::isfinite (ringAmountSmoothers[band].value))
            ringAmountSmoothers[band].value = 0.0f;
    }
}
