#pragma once

#include "processor/engine/ScopeData.h"

#include <cmath>
#include <cstdint>
#include <random>

/** Scope contents written straight into a ScopeData, as the engine would leave them. */
namespace scopePatterns
{

struct Transport
{
    bool playing = false;
    double ppqPosition = 0.0;
    double barStartPpq = 0.0;
    double barLengthQuarters = 4.0;
    int denominator = 4;
    double bpm = 120.0;
};

inline void setTransport (ScopeData& scope, const Transport& transport)
{
    scope.isPlaying = transport.playing;
    scope.ppqValid = transport.playing;
    scope.ppqPosition = transport.ppqPosition;
    scope.barStartPpq = transport.barStartPpq;
    scope.barLengthQuarters = transport.barLengthQuarters;
    scope.timeSigDenominator = transport.denominator;
    scope.bpm = transport.bpm;
}

/** Every lane at rest: silence, gain 1, no ring, no hits. */
inline void clearLanes (ScopeData& scope)
{
    for (int c = 0; c < ScopeData::numColumns; ++c)
    {
        scope.outputLane[c] = 0.0f;
        scope.sidechainLane[c] = 0.0f;
        scope.gainLane[c] = 1.0f;
        scope.ringLane[c] = 0.0f;
        scope.hitMarks[c] = false;
    }
}

/** A busy bar: a kick every quarter of the bar that ducks a noisy signal and opens the ring,
    with levels that change in every column, as a loud mix shows them. */
inline void fillBusy (ScopeData& scope, std::uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> jitter (0.0f, 1.0f);
    constexpr int hitSpacing = ScopeData::numColumns / 4;

    for (int c = 0; c < ScopeData::numColumns; ++c)
    {
        const float sinceHit = (float) (c % hitSpacing);
        const float kick = std::exp (-sinceHit / 60.0f);
        const float duck = 1.0f - 0.85f * std::exp (-sinceHit / 300.0f);

        scope.sidechainLane[c] = 0.9f * kick + 0.05f * jitter (random);
        scope.outputLane[c] = (0.3f + 0.6f * jitter (random)) * duck;
        scope.gainLane[c] = duck;
        scope.ringLane[c] = 0.7f * kick;
        scope.hitMarks[c] = c % hitSpacing == 0;
    }

    scope.lastColumn = 2900;
    scope.gainReductionDb = -16.4f;
    scope.triggerCount = 17;
}

} // namespace scopePatterns
