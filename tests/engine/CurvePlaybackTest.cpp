#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr int triggerAt = 1000;

/** Runs DC 1 through the engine with one note at triggerAt and returns the left output,
    which (no trigger before, ring off, mix 1) is the duck gain delayed by the latency.
*/
std::vector<float> gainAfterNote (EngineTestRig& rig, int length = 6000, bool notesHeld = false)
{
    auto left = constantSignal (length, 1.0f), right = left;
    rig.run (left, right, 512, {}, { triggerAt }, notesHeld);
    return left;
}
} // namespace

TEST (CurvePlayback, LookaheadRampsFromThePreviousGainToTheCurveStart)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.lookaheadSamples = 134;
    const auto out = gainAfterNote (rig);

    // The output is delayed by 134 samples; with DC in it still shows the gain itself.
    EXPECT_EQ (out[triggerAt - 1], 1.0f);

    for (int k = 0; k <= 134; ++k)
        EXPECT_NEAR (out[(size_t) (triggerAt + k)], 1.0f - (float) k / 134.0f, 1.0e-6f) << "k = " << k;

    EXPECT_GT (out[triggerAt + 135], 0.0f) << "the curve moves once the countdown has ended";
}

TEST (CurvePlayback, PreDuckJumpsToTheStartAndHoldsIt)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.preDuckSamples = 240;
    const auto out = gainAfterNote (rig);

    EXPECT_EQ (out[triggerAt - 1], 1.0f);

    for (int k = 0; k <= 240; ++k)
        EXPECT_EQ (out[(size_t) (triggerAt + k)], 0.0f) << "k = " << k;

    EXPECT_GT (out[triggerAt + 241], 0.0f);
}

TEST (CurvePlayback, CurveStartsWhereTheHitIsHeard)
{
    // A click on main and sidechain alike: the curve's start must meet the delayed click.
    EngineTestRig rig;
    rig.params.smooth = 0.0f;
    rig.params.lookaheadSamples = 134;
    rig.params.preDuckSamples = 48;
    rig.setCurve (0, 0, { { 0.0f, 0.25f, 0.0f }, { 0.001f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });

    auto sidechain = constantSignal (6000, 0.0f);
    sidechain[triggerAt] = 1.0f;
    auto left = sidechain, right = sidechain;
    rig.run (left, right, 512, sidechain);

    ASSERT_EQ (rig.triggerCount(), 1);
    EXPECT_FLOAT_EQ (left[triggerAt + 134 + 48], 0.25f);
}

TEST (CurvePlayback, TwoHundredMsCurveRunsForNineThousandSixHundredSamples)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.setCurve (0, 0, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } }); // a straight rise
    const auto out = gainAfterNote (rig, 12000);

    EXPECT_NEAR (out[triggerAt + 4800], 0.5f, 1.0e-4f);
    EXPECT_NEAR (out[triggerAt + 9599], 1.0f, 2.0e-4f);
    EXPECT_NEAR (out[triggerAt + 9600], 1.0f, 1.0e-6f);
    EXPECT_EQ (out[11999], 1.0f) << "the curve holds its last value";
}

TEST (CurvePlayback, RetriggerRampsFromWhereTheGainStood)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.lookaheadSamples = 100;
    rig.setCurve (0, 0, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    auto left = constantSignal (8000, 1.0f), right = left;
    rig.run (left, right, 512, {}, { 1000, 3000 });

    // At the retrigger the gain stands at (2999 - 1000 - 100) / 9600 of the rise.
    const float stood = left[2999];
    EXPECT_NEAR (stood, 1899.0f / 9600.0f, 1.0e-4f);
    EXPECT_EQ (left[3000], stood);
    EXPECT_NEAR (left[3050], stood * 0.5f, 1.0e-4f);
    EXPECT_EQ (left[3100], 0.0f);
}

//==============================================================================
namespace
{
struct MorphCase
{
    float morph;
    float depth;
    float expectedGain;
};

class MorphAndDepth : public ::testing::TestWithParam<MorphCase>
{
};
} // namespace

TEST_P (MorphAndDepth, GainFollowsTheMorphedCurveScaledByDepth)
{
    const auto [morph, depth, expected] = GetParam();
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.setCurve (0, 0, flatCurve (0.2f));
    rig.setCurve (0, 1, flatCurve (0.6f));
    rig.params.morph[0] = morph;
    rig.params.depth[0] = depth;
    const auto out = gainAfterNote (rig);

    EXPECT_NEAR (out[triggerAt + 100], expected, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Cases, MorphAndDepth,
                          ::testing::Values (MorphCase{ 0.0f, 1.0f, 0.2f },
                                             MorphCase{ 1.0f, 1.0f, 0.6f },
                                             MorphCase{ 0.5f, 1.0f, 0.4f },
                                             MorphCase{ 0.0f, 0.0f, 1.0f },
                                             MorphCase{ 1.0f, 0.0f, 1.0f },
                                             MorphCase{ 0.0f, 0.5f, 0.6f }));

TEST (CurvePlayback, MultibandPlaysEachBandsOwnCurve)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.multiband = true;
    rig.setCurve (0, 0, flatCurve (0.1f)); // full band: not played in three-band mode
    rig.setCurve (1, 0, flatCurve (0.5f));
    rig.setCurve (2, 0, flatCurve (0.5f));
    rig.setCurve (3, 0, flatCurve (0.5f));
    const auto out = gainAfterNote (rig);

    // Each band at 0.5 and the bands sum to an all-pass: DC comes out at half.
    EXPECT_NEAR (out[triggerAt + 2000], 0.5f, 1.0e-3f);
}

//==============================================================================
TEST (Smoothing, ZeroSmoothingGivesTheUnsmoothedGain)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    const auto out = gainAfterNote (rig);
    EXPECT_EQ (out[triggerAt], 0.0f);
}

TEST (Smoothing, GainFallsWithTheSmoothTimeAndRisesWithHalfOfIt)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.smooth = 1.25f; // 60 samples at 48 kHz
    rig.setCurve (0, 0, flatCurve (0.0f));
    const auto fall = gainAfterNote (rig, 2048);
    EXPECT_NEAR (fall[triggerAt + 59], std::exp (-1.0f), 1.0e-3f);
    ASSERT_LT (fall[2047], 1.0e-6f);

    // Depth 0 puts the target back at unity: the rise takes half the time.
    rig.params.depth[0] = 0.0f;
    auto rise = constantSignal (512, 1.0f), riseRight = rise;
    rig.processBlock (rise.data(), riseRight.data(), 512);
    EXPECT_NEAR (rise[29], 1.0f - std::exp (-1.0f), 1.0e-3f);
}
