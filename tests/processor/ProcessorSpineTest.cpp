/*
 * Tests of the processor core. They check how the curve length follows the length mode, the sync
 * index and the tempo. They check how latency in samples follows lookahead and pre-duck at a given
 * sample rate, what an unprepared processor reports, and which bus layouts it accepts. Each test
 * builds its own processor and sets values in plain units through setPlainValue, so every case
 * starts from the defaults.
 */
#include "tests/support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct LengthCase
{
    const char* label;
    float lenMode;
    float lenSync;
    double bpm;
    double expectedMs;
};

class CurveLengthTest : public ::testing::TestWithParam<LengthCase>
{
};
} // namespace

// lenMs is set to the same odd value in every case, so only the case that expects 1234.5 reads it;
// a mode that wrongly used lenMs would show up at once.
TEST_P (CurveLengthTest, FollowsModeAndTempo)
{
    const auto& c = GetParam();
    QuorpSidechainProcessor processor;
    setPlainValue (processor, "lenMode", c.lenMode);
    setPlainValue (processor, "lenSync", c.lenSync);
    setPlainValue (processor, "lenMs", 1234.5f);
    EXPECT_NEAR (processor.getCurveLengthMs (c.bpm), c.expectedMs, 1.0e-9);
}

// At 120 bpm a quarter lasts 500 ms. Sync 6 gives 500, sync 7 (dotted) gives 1.5 × 500 = 750, sync
// 8 (triplet) gives 2/3 × 500 and sync 0 gives four quarters, 2000. At 0.5 bpm a quarter comes out
// at 60000 ms, the length of a quarter at 1 bpm.
INSTANTIATE_TEST_SUITE_P (
    Modes, CurveLengthTest,
    ::testing::Values (LengthCase { "fine", 0, 6, 120.0, 50.0 }, LengthCase { "medium", 1, 6, 120.0, 200.0 },
                       LengthCase { "wide", 2, 6, 120.0, 600.0 }, LengthCase { "free", 3, 6, 120.0, 1234.5 },
                       LengthCase { "quarter", 4, 6, 120.0, 500.0 }, LengthCase { "dottedQuarter", 4, 7, 120.0, 750.0 },
                       LengthCase { "tripletQuarter", 4, 8, 120.0, 1000.0 / 3.0 },
                       LengthCase { "whole", 4, 0, 120.0, 2000.0 },
                       LengthCase { "tempoBelowOne", 4, 6, 0.5, 60000.0 }),
    [] (const auto& info) { return std::string (info.param.label); });

namespace
{
struct LatencyCase
{
    const char* label;
    double sampleRate;
    float lookaheadMs;
    float preDuckMs;
    int expected;
};

class LatencyTest : public ::testing::TestWithParam<LatencyCase>
{
};
} // namespace

TEST_P (LatencyTest, LookaheadPlusPreDuckRoundedSeparately)
{
    const auto& c = GetParam();
    QuorpSidechainProcessor processor;
    setPlainValue (processor, "lookahead", c.lookaheadMs);
    setPlainValue (processor, "preDuck", c.preDuckMs);
    // Latency is only expected after prepareToPlay has given a sample rate; the block size plays
    // no part in these numbers.
    processor.prepareToPlay (c.sampleRate, 512);
    EXPECT_EQ (processor.computeLatencySamples(), c.expected);
    // The value reported to the host must equal the value computed, so preparing also publishes
    // it.
    EXPECT_EQ (processor.getLatencySamples(), c.expected);
}

// Each term is rounded on its own. For example, 2.8 ms at 48 kHz is 134.4 samples, giving 134, and
// at 44.1 kHz it is 123.48, giving 123. The maximum case, 10 ms plus 10 ms at 48 kHz, is 480 + 480
// = 960.
INSTANTIATE_TEST_SUITE_P (
    Rates, LatencyTest,
    ::testing::Values (LatencyCase { "defaults48k", 48000.0, 2.8f, 0.0f, 134 },
                       LatencyCase { "defaults44k", 44100.0, 2.8f, 0.0f, 123 },
                       LatencyCase { "maximum48k", 48000.0, 10.0f, 10.0f, 960 },
                       // 0.01 ms at 44.1 kHz is 0.441 samples each: rounded apart they add to 0.
                       LatencyCase { "tinyTermsRoundApart", 44100.0, 0.01f, 0.01f, 0 },
                       // 2.5 ms at 1 kHz is two and a half samples: halves round away from zero.
                       LatencyCase { "halfSampleRoundsUp", 1000.0, 2.5f, 0.0f, 3 }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (ProcessorLifecycle, UnpreparedProcessorReportsNoLatency)
{
    QuorpSidechainProcessor processor;
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // The starting length is 200 ms, the length the default lenMode of 1 ("medium") gives in the
    // cases above.
    EXPECT_DOUBLE_EQ (processor.curveLengthMs.load(), 200.0);
}

namespace
{
using Set = juce::AudioChannelSet;

// hasSidechainBus decides whether a second input bus is added at all; a disabled mainOut means no
// output bus is added.
struct LayoutCase
{
    const char* label;
    Set mainIn;
    Set mainOut;
    Set sidechain;
    bool hasSidechainBus;
    bool accepted;
};

class BusLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};
} // namespace

// The layout is built by position: input 0 is the main input, input 1 the sidechain, output 0 the
// main output.
TEST_P (BusLayoutTest, AcceptsOnlyMatchingMonoOrStereoMains)
{
    const auto& c = GetParam();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.mainIn);
    if (c.hasSidechainBus)
        layout.inputBuses.add (c.sidechain);
    if (! c.mainOut.isDisabled())
        layout.outputBuses.add (c.mainOut);

    QuorpSidechainProcessor processor;
    EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted);
}

INSTANTIATE_TEST_SUITE_P (
    Layouts, BusLayoutTest,
    ::testing::Values (LayoutCase { "monoNoSidechain", Set::mono(), Set::mono(), {}, false, true },
                       LayoutCase { "stereoMonoSidechain", Set::stereo(), Set::stereo(), Set::mono(), true, true },
                       LayoutCase { "stereoDisabledSidechain", Set::stereo(), Set::stereo(), Set::disabled(), true, true },
                       LayoutCase { "stereoStereoSidechain", Set::stereo(), Set::stereo(), Set::stereo(), true, true },
                       LayoutCase { "monoMainStereoSidechain", Set::mono(), Set::mono(), Set::stereo(), true, true },
                       LayoutCase { "stereoInMonoOut", Set::stereo(), Set::mono(), Set::stereo(), true, false },
                       LayoutCase { "surroundSidechain", Set::stereo(), Set::stereo(), Set::create5point1(), true, false },
                       LayoutCase { "noOutputBus", Set::stereo(), Set::disabled(), Set::stereo(), true, false },
                       LayoutCase { "surroundMains", Set::create5point1(), Set::create5point1(), Set::stereo(), true, false }),
    [] (const auto& info) { return std::string (info.param.label); });
