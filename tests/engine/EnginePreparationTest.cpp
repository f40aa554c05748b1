/*
 * Checks what SidechainEngine derives from the sample rate and maximum block size. It checks the
 * prepared delay length, crossfade, detector windows and baseline rise, and how crossover,
 * smoothing and tone settings become coefficients. Most tests build a rig, process one short
 * silent block so the parameters are applied, then read the engine's internals through its
 * getters. Lr4CrossoverCache tests the crossover's own cache directly, without an engine.
 */
#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
// Expected results of prepare for one rate and maximum block size.
struct PreparedSizes
{
    double sampleRate;
    int maxBlock;
    int delayLength;
    int crossfadeLength;
    int rmsLength;
    int sustainLength;
    double baselineRiseDivisor;
};

class EnginePreparation : public ::testing::TestWithParam<PreparedSizes>
{
};
} // namespace

TEST_P (EnginePreparation, SizesLinesWindowsAndRates)
{
    const auto expected = GetParam();
    EngineTestRig rig (expected.sampleRate, expected.maxBlock);
    const auto& engine = *rig.engine;

    EXPECT_EQ (engine.getDelayLength(), expected.delayLength);
    EXPECT_EQ (engine.getCrossfadeLength(), expected.crossfadeLength);
    EXPECT_EQ (engine.getDetector().getRmsLength(), expected.rmsLength);
    EXPECT_EQ (engine.getDetector().getSustainLength(), expected.sustainLength);
    EXPECT_FLOAT_EQ (engine.getDetector().getBaselineRise(), (float) (1.0 / expected.baselineRiseDivisor));
}

// The RMS window is 2048 samples at 48 kHz scaled with the rate and rounded: 2048 × 44100 / 48000
// = 1881.6 → 1882. Sustain works the same from 125 (114.8 → 115), and the crossfade is 10 ms
// (220.5 → 221 at 22050 Hz). The delay line is maxBlock + 20 ms + 5 (882 at 44.1 kHz). The
// baseline divisor is 1000 × rate / 48000, except at 10 Hz, where 1.0 is expected instead of
// 0.208.
INSTANTIATE_TEST_SUITE_P (Rates, EnginePreparation,
                          ::testing::Values (PreparedSizes{ 44100.0, 512, 512 + 882 + 5, 441, 1882, 115, 918.75 },
                                             PreparedSizes{ 8000.0, 512, 512 + 160 + 5, 80, 341, 21, 1000.0 * 8000.0 / 48000.0 },
                                             PreparedSizes{ 22050.0, 512, 512 + 441 + 5, 221, 941, 57, 459.375 },
                                             PreparedSizes{ 48000.0, 64, 64 + 960 + 5, 480, 2048, 125, 1000.0 },
                                             // The minimum sizes hold at absurdly low rates.
                                             PreparedSizes{ 100.0, 1, 1 + 2 + 5, 1, 16, 8, 1000.0 * 100.0 / 48000.0 },
                                             PreparedSizes{ 10.0, 1, 1 + 1 + 5, 1, 16, 8, 1.0 }));

// xHigh below 1.5 × xLow is raised: 1.5 × 3000 = 4500 for both the high split and the low-band
// compensation filter.
TEST (EngineCrossovers, HighCrossoverIsAtLeastOneAndAHalfTimesTheLowOne)
{
    EngineTestRig rig;
    rig.params.xLow = 3000.0f;
    rig.params.xHigh = 1000.0f;
    std::vector<float> left (16, 0.0f), right (16, 0.0f);
    rig.run (left, right, 16);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (rig.engine->getLowSplit (channel).cachedCutoff, 3000.0);
        EXPECT_EQ (rig.engine->getLowCompensation (channel).cachedCutoff, 4500.0);
        EXPECT_EQ (rig.engine->getHighSplit (channel).cachedCutoff, 4500.0);
    }
}

// 16000 Hz at 22050 Hz is expected at 10804.5 Hz, which is 0.49 × the rate, just under Nyquist at
// 11025 Hz.
TEST (EngineCrossovers, CutoffAboveNyquistIsClampedBelowIt)
{
    EngineTestRig rig (22050.0, 512);
    rig.params.xHigh = 16000.0f;
    std::vector<float> left (16, 0.0f), right (16, 0.0f);
    rig.run (left, right, 16);

    Biquad clamped;
    clamped.setButterworthLowPass (10804.5, 22050.0);
    const auto& highSplit = rig.engine->getHighSplit (0);
    EXPECT_EQ (highSplit.lowPass1.b0, clamped.b0);
    EXPECT_EQ (highSplit.lowPass1.a1, clamped.a1);
    EXPECT_EQ (highSplit.lowPass1.a2, clamped.a2);
}

// prepare alone leaves the coefficients at their 48 kHz values; the next processed block
// recomputes them, and the same cutoff at double the rate gives a smaller b0.
TEST (EngineCrossovers, NewRateRecomputesAtTheNextBlock)
{
    EngineTestRig rig (48000.0, 512);
    std::vector<float> left (16, 0.0f), right (16, 0.0f);
    rig.run (left, right, 16);
    const double b0At48k = rig.engine->getLowSplit (1).lowPass1.b0;

    rig.prepare (96000.0, 512);
    EXPECT_EQ (rig.engine->getLowSplit (1).lowPass1.b0, b0At48k) << "prepare keeps the coefficients";

    rig.run (left, right, 16);
    EXPECT_EQ (rig.engine->getLowSplit (1).cachedSampleRate, 96000.0);
    EXPECT_LT (rig.engine->getLowSplit (1).lowPass1.b0, b0At48k);
}

// setCutoff returns true only when the cutoff or the rate differs from the cached pair. A
// recomputation keeps the filter's state s1, so audio does not restart on a cutoff change.
TEST (Lr4CrossoverCache, RecomputesOnlyWhenCutoffOrRateChangeAndKeepsTheState)
{
    Lr4Crossover crossover;
    EXPECT_TRUE (crossover.setCutoff (120.0, 48000.0));
    crossover.lowPass (1.0f);
    const double stateAfterImpulse = crossover.lowPass1.s1;
    ASSERT_NE (stateAfterImpulse, 0.0);

    EXPECT_FALSE (crossover.setCutoff (120.0, 48000.0));
    EXPECT_TRUE (crossover.setCutoff (121.0, 48000.0));
    EXPECT_TRUE (crossover.setCutoff (121.0, 44100.0));
    EXPECT_EQ (crossover.lowPass1.s1, stateAfterImpulse);
}

// Zero smoothing gives coefficients of 0, so the band gain follows at once, while the ring
// smoother keeps exp(−1/24), i.e. 24 samples or 0.5 ms at 48 kHz.
TEST (EngineSmoothing, ZeroSmoothingFollowsAtOnceWhileTheRingStillSmoothsOverHalfAMillisecond)
{
    EngineTestRig rig;
    rig.params.smooth = 0.0f;
    std::vector<float> left (8, 0.0f), right (8, 0.0f);
    rig.run (left, right, 8);

    EXPECT_EQ (rig.engine->getBandGainSmoother (0).coefFalling, 0.0f);
    EXPECT_EQ (rig.engine->getBandGainSmoother (0).coefRising, 0.0f);
    EXPECT_FLOAT_EQ (rig.engine->getRingAmountSmoother (0).coefFalling, (float) std::exp (-1.0 / 24.0));
}

// At 48 kHz a smooth time of 2 ms is 96 samples for falling gain and 48 samples (half) for
// recovery.
TEST (EngineSmoothing, GainFallsWithTheSmoothTimeAndRecoversWithHalfOfIt)
{
    EngineTestRig rig;
    rig.params.smooth = 2.0f;
    std::vector<float> left (8, 0.0f), right (8, 0.0f);
    rig.run (left, right, 8);

    EXPECT_FLOAT_EQ (rig.engine->getBandGainSmoother (3).coefFalling, (float) std::exp (-1.0 / 96.0));
    EXPECT_FLOAT_EQ (rig.engine->getBandGainSmoother (3).coefRising, (float) std::exp (-1.0 / 48.0));
}

// 20000 Hz at 22050 Hz is expected to be clamped to 0.45 × the rate (9922.5 Hz), giving the
// one-pole coefficient 1 − exp(−2π × 0.45).
TEST (EngineToneFilter, CutoffIsClampedBelowNyquist)
{
    EngineTestRig rig (22050.0, 512);
    rig.params.ringTone = 20000.0f;
    std::vector<float> left (8, 0.0f), right (8, 0.0f);
    rig.run (left, right, 8);

    EXPECT_FLOAT_EQ (rig.engine->getToneCoefficient(), (float) (1.0 - std::exp (-2.0 * 3.14159265358979323846 * 0.45)));
}
