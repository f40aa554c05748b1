#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
/** Runs a ramp (x[n] = n) through the idle engine in blocks of 100 samples, with the delay
    of each block given by delayForBlock, and returns the output.
*/
template <typename DelayForBlock>
std::vector<float> rampThroughDelays (EngineTestRig& rig, int length, DelayForBlock delayForBlock)
{
    auto left = rampSignal (length), right = left;

    for (int start = 0; start < length; start += 100)
    {
        rig.params.lookaheadSamples = delayForBlock (start / 100);
        rig.processBlock (left.data() + start, right.data() + start, std::min (100, length - start));
    }

    return left;
}

float delayedRamp (int n, int delay)
{
    return (float) std::max (n - delay, 0);
}
} // namespace

TEST (DelayLines, IdleOutputIsTheInputDelayedByTheLatency)
{
    EngineTestRig rig;
    rig.params.lookaheadSamples = 134;
    auto left = rampSignal (3000);
    auto right = rampSignal (3000);

    for (auto& x : right)
        x = -x;

    rig.run (left, right, 512);

    for (int n = 0; n < 3000; ++n)
    {
        ASSERT_EQ (left[(size_t) n], delayedRamp (n, 134)) << n;
        ASSERT_EQ (right[(size_t) n], -delayedRamp (n, 134)) << n;
    }
}

TEST (DelayLines, ZeroDelayPassesTheSampleStraightThrough)
{
    EngineTestRig rig;
    auto left = rampSignal (1000), right = left;
    rig.run (left, right, 64);
    EXPECT_EQ (left, rampSignal (1000));
}

TEST (DelayLines, ChangeFadesLinearlyFromTheOldDelayToTheNewOne)
{
    // 2 ms to 5 ms at 48 kHz: 96 to 240 samples over a 480-sample crossfade.
    EngineTestRig rig;
    constexpr int change = 2000;
    const auto out = rampThroughDelays (rig, 4000, [] (int block)
                                        { return block < change / 100 ? 96 : 240; });

    for (int j = 0; j < 480; ++j)
    {
        const float t = (float) (480 - j) / 480.0f;
        const float expected = delayedRamp (change + j, 240) + 144.0f * t;
        ASSERT_NEAR (out[(size_t) (change + j)], expected, 2.0e-3f) << "j = " << j;
    }

    for (int n = change + 480; n < 4000; ++n)
        ASSERT_EQ (out[(size_t) n], delayedRamp (n, 240)) << n;
}

namespace
{
struct SecondChangeCase
{
    int samplesAfterFirstChange;
    int expectedFadedOutDelay;
};

class SecondDelayChange : public ::testing::TestWithParam<SecondChangeCase>
{
};
} // namespace

TEST_P (SecondDelayChange, FadesOutTheDelayThatDominatesTheOutput)
{
    const auto [after, fadedOut] = GetParam();
    EngineTestRig rig;
    constexpr int first = 2000;
    const int second = first + after;
    const auto out = rampThroughDelays (rig, 5000, [&] (int block)
                                        {
        const int start = block * 100;
        return start < first ? 96 : (start < second ? 240 : 150); });

    // The first sample of a crossfade still reads the delay being faded out.
    EXPECT_EQ (out[(size_t) second], delayedRamp (second, fadedOut));
    EXPECT_EQ (out[(size_t) (second + 480)], delayedRamp (second + 480, 150));
}

INSTANTIATE_TEST_SUITE_P (Cases, SecondDelayChange,
                          ::testing::Values (SecondChangeCase{ 100, 96 }, // less than half of the fade gone
                                             SecondChangeCase{ 200, 96 },
                                             SecondChangeCase{ 300, 240 },    // more than half gone
                                             SecondChangeCase{ 1000, 240 })); // first fade finished

TEST (DelayLines, LongestDelayAtTheSmallestLineStaysInside)
{
    // 10 ms lookahead plus 10 ms pre-duck with blocks of one sample: the line's minimum size.
    EngineTestRig rig (44100.0, 1);
    rig.params.lookaheadSamples = 441;
    rig.params.preDuckSamples = 441;
    auto left = rampSignal (3000), right = left;
    rig.run (left, right, 1);
    EXPECT_EQ (left[2999], delayedRamp (2999, 882));
}
