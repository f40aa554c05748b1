/*
 * Builds a random EngineParams snapshot from a caller-owned Mersenne Twister and a sample rate.
 * Three local lambdas draw a uniform float, pick an index below a count, and turn milliseconds
 * into whole samples at that rate, and each field is set from one of them. The draws are made in a
 * fixed order, so in one build the same seed and rate give the same snapshot.
 */
#pragma once

#include "processor/engine/EngineParams.h"

#include <cmath>
#include <cstdint>
#include <random>

/** Any parameter snapshot block processing can produce, drawn at random. */
inline EngineParams randomParams (std::mt19937& random, double sampleRate)
{
    const auto uniform = [&] (float low, float high)
    { return std::uniform_real_distribution<float> (low, high) (random); };
    /* Returns 0 to count - 1 inclusive, so pick (2) == 0 is a coin flip and pick (8) == 0 is true
       one time in eight; count must be at least 1. */
    const auto pick = [&] (int count)
    { return std::uniform_int_distribution<int> (0, count - 1) (random); };
    /* Rounds to the nearest sample, for example 2.8 ms at 48000 Hz is lround (134.4) = 134. */
    const auto samples = [&] (float ms)
    { return (std::int32_t) std::lround (ms * 0.001 * sampleRate); };

    EngineParams p;
    p.bypass = pick (8) == 0;
    p.source = pick (4);
    p.detMode = pick (2);
    p.scGain = uniform (-24.0f, 24.0f);
    p.sens = uniform (0.0f, 1.0f);
    p.thresh = uniform (0.1f, 12.0f);
    p.detHpf = uniform (20.0f, 5000.0f);
    p.hold = uniform (5.0f, 500.0f);
    p.curveLengthMs = uniform (10.0f, 4000.0f);
    /* Four divided by a power of two from 1 to 32, so one of 4, 2, 1, 0.5, 0.25 or 0.125 quarters. */
    p.rateQuarters = 4.0 / (1 << pick (6));
    p.multiband = pick (2) == 0;
    /* The two crossover ranges overlap and are drawn independently, so xHigh can come out below
       xLow. */
    p.xLow = uniform (30.0f, 3000.0f);
    p.xHigh = uniform (1000.0f, 16000.0f);

    for (int band = 0; band < 4; ++band)
    {
        p.depth[band] = uniform (0.0f, 1.0f);
        p.morph[band] = uniform (0.0f, 1.0f);
        p.ringDepth[band] = uniform (0.0f, 1.0f);
    }

    /* Up to 10 ms each, which is up to 480 samples at 48 kHz. */
    p.lookaheadSamples = samples (uniform (0.0f, 10.0f));
    p.preDuckSamples = samples (uniform (0.0f, 10.0f));
    /* Exactly 0 one time in four, otherwise anywhere up to 20. */
    p.smooth = pick (4) == 0 ? 0.0f : uniform (0.0f, 20.0f);
    p.stereo = pick (3);
    p.mix = uniform (0.0f, 1.0f);
    p.outGain = uniform (-24.0f, 24.0f);
    p.solo = pick (4);
    p.listen = pick (10) == 0;
    p.duckOn = pick (5) != 0;
    p.ringOn = pick (2) == 0;
    p.ringCarrier = pick (2);
    p.ringEnv = uniform (0.0f, 1.0f);
    p.ringBias = uniform (0.0f, 1.0f);
    /* The top value, 20000, half the time, so that end of the range is drawn often. */
    p.ringTone = pick (2) == 0 ? 20000.0f : uniform (200.0f, 20000.0f);
    return p;
}
