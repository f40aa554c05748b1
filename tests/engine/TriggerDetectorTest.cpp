#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
/** A detector at 48 kHz with the parameter defaults (Transient, hold 50 ms). */
struct DetectorRig
{
    TriggerDetector detector;
    EngineParams params;

    explicit DetectorRig (int detMode = EngineParams::detectTransient)
    {
        params.detMode = detMode;
        detector.prepare (48000.0);
        detector.configure (params);
    }

    /** Feeds the signal and returns the sample positions at which the detector fired. */
    std::vector<int> firings (const std::vector<float>& signal)
    {
        std::vector<int> positions;

        for (int i = 0; i < (int) signal.size(); ++i)
            if (detector.processSample (signal[(size_t) i]))
                positions.push_back (i);

        return positions;
    }
};

std::vector<float> clicksAt (int length, const std::vector<int>& positions, float level = 1.0f)
{
    auto signal = constantSignal (length, 0.0f);

    for (const int at : positions)
        signal[(size_t) at] = level;

    return signal;
}

struct HoldCase
{
    int secondClick;
    int expectedSecondFiring;
};

class TransientHold : public ::testing::TestWithParam<HoldCase>
{
};
} // namespace

TEST (TransientDetection, ClickFiresInItsOwnSample)
{
    DetectorRig rig;
    EXPECT_EQ (rig.firings (clicksAt (6000, { 1000 })), std::vector<int>{ 1000 });
}

TEST (TransientDetection, DigitalSilenceNeverFires)
{
    DetectorRig rig;
    EXPECT_TRUE (rig.firings (constantSignal (48000, 0.0f)).empty());
}

TEST (TransientDetection, SteadyToneFiresOnceAtItsOnset)
{
    DetectorRig rig;
    auto signal = constantSignal (1000, 0.0f);
    const auto tone = sineSignal (47000, 3000.0, 48000.0, 0.5f);
    signal.insert (signal.end(), tone.begin(), tone.end());

    const auto positions = rig.firings (signal);
    ASSERT_EQ (positions.size(), 1u);
    EXPECT_GE (positions[0], 1000);
    EXPECT_LT (positions[0], 1010);
}

TEST_P (TransientHold, SecondHitWaitsForTheHoldAndTheRearm)
{
    const auto [secondClick, expected] = GetParam();
    DetectorRig rig;
    const auto positions = rig.firings (clicksAt (20000, { 0, secondClick }));
    EXPECT_EQ (positions, (std::vector<int>{ 0, expected }));
}

// The click's energy leaves the 2048-sample RMS window after 2048 samples, which re-arms the
// detector; a second click inside the 2400-sample hold then fires the moment the hold ends.
INSTANTIATE_TEST_SUITE_P (Hold50ms, TransientHold,
                          ::testing::Values (HoldCase{ 2100, 2400 }, HoldCase{ 2399, 2400 },
                                             HoldCase{ 2400, 2400 }, HoldCase{ 3000, 3000 }));

TEST (TransientDetection, LoudHitsInsideTheWindowDoNotRetrigger)
{
    DetectorRig rig;
    // The second click arrives before the first has left the RMS window: not re-armed.
    EXPECT_EQ (rig.firings (clicksAt (20000, { 0, 1000 })), std::vector<int>{ 0 });
}

TEST (TransientDetection, NonFiniteSidechainSamplesDoNotFreezeDetection)
{
    DetectorRig rig;
    auto signal = clicksAt (30000, { 20000 });
    signal[100] = std::numeric_limits<float>::quiet_NaN();
    signal[200] = std::numeric_limits<float>::infinity();
    signal[300] = 3.0e38f;
    EXPECT_EQ (rig.firings (signal), std::vector<int>{ 20000 });
}

TEST (SustainedDetection, FiresOnceWhenTheLevelCrossesAndHoldsTheGate)
{
    DetectorRig rig (EngineParams::detectSustained);
    const auto positions = rig.firings (constantSignal (10000, 0.1f));

    // 0.1 x 2.818383 = 0.28 averaged over the 125-sample window passes 0.08 after 36 samples.
    EXPECT_EQ (positions, std::vector<int>{ 35 });
    EXPECT_TRUE (rig.detector.isGateOpen());
}

TEST (SustainedDetection, FiresAgainOnlyAfterTheLevelHasDropped)
{
    DetectorRig rig (EngineParams::detectSustained);
    auto signal = constantSignal (2000, 0.1f);
    const auto dipAboveThreshold = constantSignal (2000, 0.05f); // 0.14 after the gain: still open
    const auto silence = constantSignal (2000, 0.0f);
    signal.insert (signal.end(), dipAboveThreshold.begin(), dipAboveThreshold.end());
    signal.insert (signal.end(), silence.begin(), silence.end());
    signal.insert (signal.end(), 2000, 0.1f);

    const auto positions = rig.firings (signal);
    ASSERT_EQ (positions.size(), 2u);
    EXPECT_EQ (positions[1], 6000 + 35);
}

TEST (SustainedDetection, LowerSensitivityRaisesTheThreshold)
{
    DetectorRig rig (EngineParams::detectSustained);
    rig.params.sens = 0.0f; // threshold 0.3
    rig.detector.configure (rig.params);
    EXPECT_TRUE (rig.firings (constantSignal (4000, 0.1f)).empty());
    EXPECT_FALSE (rig.detector.isGateOpen());
}

namespace
{
struct BlockRunCase
{
    double sampleRate;
    int blockSize;
};

class TransientBlocks : public ::testing::TestWithParam<BlockRunCase>
{
};
} // namespace

// A block works its samples out in an order of its own (levels in pairs, decisions trailing
// the shaping); across window passes, and the exact re-sum every 64th, at these rates and odd
// sizes, the running sum, the baseline and every firing must be those of feeding the samples
// one at a time.
TEST_P (TransientBlocks, MatchSampleBySampleDetectionAcrossWindowResums)
{
    const auto [rate, blockSize] = GetParam();
    TriggerDetector byBlock, bySample;
    EngineParams params;

    for (auto* detector : { &byBlock, &bySample })
    {
        detector->prepare (rate);
        detector->configure (params);
    }

    const int length = 66 * byBlock.getRmsLength() + 3 * blockSize;
    std::mt19937 random (7);
    std::normal_distribution<float> noise (0.0f, 0.02f);
    std::uniform_int_distribution<int> clickChance (0, 3000);
    std::vector<float> signal ((size_t) length);

    for (auto& s : signal)
        s = clickChance (random) == 0 ? 0.8f : noise (random);

    const auto fired = std::make_unique<bool[]> ((size_t) blockSize);
    const auto gate = std::make_unique<bool[]> ((size_t) blockSize);
    int firings = 0;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        byBlock.processBlock (signal.data() + start, n, fired.get(), gate.get());

        for (int i = 0; i < n; ++i)
        {
            const bool expected = bySample.processSample (signal[(size_t) (start + i)]);
            ASSERT_EQ (fired[(size_t) i], expected) << "sample " << start + i;
            firings += expected ? 1 : 0;
        }

        ASSERT_EQ (byBlock.getRmsSum(), bySample.getRmsSum()) << "after sample " << start + n;
        ASSERT_EQ (byBlock.getBaseline(), bySample.getBaseline()) << "after sample " << start + n;
    }

    EXPECT_GT (firings, 10) << "the signal should make the detector fire";
}

INSTANTIATE_TEST_SUITE_P (RatesAndSizes, TransientBlocks,
                          ::testing::Values (BlockRunCase{ 8000.0, 61 },
                                             BlockRunCase{ 44100.0, 512 },
                                             BlockRunCase{ 48000.0, 100 },
                                             BlockRunCase{ 22050.0, 7 }));
