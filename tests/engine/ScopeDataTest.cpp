/*
 * Checks what the engine publishes into its scope after processing: the bar start and length taken
 * from the host transport, the column each sample falls in, the output, gain and ring lanes, hit
 * marks, gain reduction in decibels, curve phase, bpm and transport flags. Each test drives an
 * EngineTestRig and reads the scope's atomic fields with load(). The expected column numbers come
 * from 4096 columns spread over one bar, which is 96000 samples at 120 bpm in 4/4 at 48 kHz, so a
 * column is about 23.44 samples wide.
 */
#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
/** Processes one sample at the given transport and then one at the start of the bar, so
    that the first sample's column is closed and published as lastColumn.
*/
int columnOfFirstSample (EngineTestRig& rig)
{
    float left = 0.0f, right = 0.0f;
    rig.processBlock (&left, &right, 1);

    // Without a bar start from the host the second sample goes to ppq 0, which likewise lies at
    // the start of a bar and so opens a new column.
    auto atBarStart = rig.transport;
    atBarStart.ppqPosition = atBarStart.barStartValid ? atBarStart.barStartPpq : 0.0;
    std::swap (rig.transport, atBarStart);
    rig.processBlock (&left, &right, 1);
    // Swapping back restores the caller's transport, so only the second sample saw the bar start.
    std::swap (rig.transport, atBarStart);

    return rig.engine->scope.lastColumn.load();
}

struct BarCase
{
    // Transport handed to the engine, followed by the column expected for its first sample and the
    // bar start and length the scope is expected to store.
    double ppq;
    bool barStartValid;
    double barStart;
    double barLength;
    int expectedColumn;
    double expectedStoredBarStart;
    double expectedStoredBarLength;
};

class BarModeColumn : public ::testing::TestWithParam<BarCase>
{
};
} // namespace

TEST_P (BarModeColumn, FollowsTheHostsPositionInTheBar)
{
    const auto& c = GetParam();
    EngineTestRig rig;
    rig.transport.isPlaying = true;
    rig.transport.ppqValid = true;
    rig.transport.ppqPosition = c.ppq;
    rig.transport.barStartValid = c.barStartValid;
    rig.transport.barStartPpq = c.barStart;
    rig.transport.barLengthQuarters = c.barLength;

    float left = 0.0f, right = 0.0f;
    rig.processBlock (&left, &right, 1);
    // The stored bar start and length are checked after the first block, before the rig is
    // prepared again.
    EXPECT_EQ (rig.engine->scope.barStartPpq.load(), c.expectedStoredBarStart);
    EXPECT_EQ (rig.engine->scope.barLengthQuarters.load(), c.expectedStoredBarLength);
    EXPECT_TRUE (rig.engine->scope.ppqValid.load());

    rig.prepare (48000.0, 512);
    EXPECT_EQ (columnOfFirstSample (rig), c.expectedColumn);
}

INSTANTIATE_TEST_SUITE_P (Positions, BarModeColumn,
                          ::testing::Values (BarCase{ 6.5, true, 4.0, 4.0, 2560, 4.0, 4.0 },
                                             BarCase{ 9.0, false, 0.0, 4.0, 1024, 8.0, 4.0 },
                                             BarCase{ -1.0, false, 0.0, 4.0, 3072, -4.0, 4.0 },  // pre-roll
                                             BarCase{ 5.0, true, 4.0, 3.5, 1170, 4.0, 3.5 },     // 7/8
                                             BarCase{ 0.05, false, 0.0, 0.1, 819, 0.0, 0.25 })); // bar too short

namespace
{
class ScopeLanes : public ::testing::TestWithParam<bool>
{
};
} // namespace

// One bar at 120 bpm in 4/4 is 96000 samples at 48 kHz, whether the host plays from the bar
// start or stands still and the scope runs free.
TEST_P (ScopeLanes, OneBarOfOutputFillsTheColumnsInOrder)
{
    // false runs the scope free with no position from the host, and true plays from ppq 0 with the
    // position valid.
    const bool playing = GetParam();
    EngineTestRig rig;
    rig.transport.isPlaying = playing;
    rig.transport.ppqValid = playing;
    // Half a bar at 0.25, then half a bar at -0.75, then 100 samples of the next bar, which reach
    // column 100 / 23.44, so columns 0 to 4.
    auto left = constantSignal (96000 + 100, 0.25f), right = left;
    std::fill (left.begin() + 48000, left.begin() + 96000, -0.75f);
    rig.run (left, right, 512);

    const auto& scope = rig.engine->scope;

    // Columns 0 to 4 have been written again by the first samples of the next bar.
    for (int column = 5; column < 2047; ++column)
        ASSERT_EQ (scope.outputLane[column].load(), 0.25f) << column;

    // The lane holds 0.75 where the input was -0.75; column 2048 starts at sample 48000, where the
    // level steps, and the columns 2047 and 2048 on either side of that step are left unchecked.
    for (int column = 2049; column < 4096; ++column)
        ASSERT_EQ (scope.outputLane[column].load(), 0.75f) << column;

    // With no note the gain stays at 1 and the ring lane at 0.
    EXPECT_EQ (scope.gainLane[100].load(), 1.0f);
    EXPECT_EQ (scope.ringLane[100].load(), 0.0f);
    EXPECT_EQ (scope.isPlaying.load(), playing);
}

INSTANTIATE_TEST_SUITE_P (Modes, ScopeLanes, ::testing::Values (false, true));

TEST (ScopeFreeRunning, NewColumnAbout23SamplesApartAtTheDefaultTempo)
{
    EngineTestRig rig;
    std::vector<float> left (24, 0.0f), right (24, 0.0f);
    rig.run (left, right, 24);
    // 23 / 23.44 is below 1, so all 24 samples of the first run fall in column 0.
    EXPECT_EQ (rig.engine->scope.lastColumn.load(), 0) << "sample 23 still lies in column 0";
    EXPECT_EQ (rig.engine->scope.outputLane[0].load(), 0.0f);

    // The rig keeps its position, so this first sample of the second run is sample 24 overall, the
    // first of column 1.
    left[0] = 0.5f;
    rig.run (left, right, 24);
    EXPECT_EQ (rig.engine->scope.lastColumn.load(), 1);
    EXPECT_EQ (rig.engine->scope.outputLane[1].load(), 0.5f) << "sample 24 opened column 1";
}

TEST (ScopeHits, TriggerCountsAtOnceAndTheMarkWaitsForTheLookahead)
{
    EngineTestRig rig;
    rig.params.source = EngineParams::sourceMidi;
    rig.params.lookaheadSamples = 134; // 2.8 ms at 48 kHz
    std::vector<float> left (64, 0.0f), right (64, 0.0f);
    // The note at sample 0 is counted as a trigger in this very block, even though its effect is
    // delayed by the lookahead.
    rig.processBlock (left.data(), right.data(), 64, nullptr, nullptr, { 0 });
    EXPECT_EQ (rig.triggerCount(), 1);

    // These 400 samples carry processing past sample 134, where the delayed hit mark is written.
    std::vector<float> more (400, 0.0f), moreRight (400, 0.0f);
    rig.run (more, moreRight, 400);

    // Sample 134 lies in column 134 * 4096 / 96000 = 5.
    const auto& scope = rig.engine->scope;
    EXPECT_TRUE (scope.hitMarks[5].load());

    for (const int column : { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10 })
        EXPECT_FALSE (scope.hitMarks[column].load()) << column;
}

TEST (ScopeGainReduction, LeastGainOfTheBlockInDecibels)
{
    EngineTestRig rig;
    // Lets the curve's gain show in the output directly, so the block's least gain is exactly the
    // flat curve's value.
    rig.showGainDirectly();
    rig.setCurve (0, 0, flatCurve (0.5f));
    std::vector<float> left (256, 1.0f), right (256, 1.0f);
    rig.processBlock (left.data(), right.data(), 256, nullptr, nullptr, { 30 });

    // 20 log10 (0.5) = -6.0206 dB; the phase is 225 / 9600 because the block's last sample, 255,
    // lies 225 samples past the note at 30, over a curve 9600 samples long.
    EXPECT_NEAR (rig.engine->scope.gainReductionDb.load(), -6.0206f, 1.0e-3f);
    EXPECT_NEAR (rig.engine->scope.curvePhase.load(), 225.0f / 9600.0f, 1.0e-5f);
    EXPECT_EQ (rig.engine->scope.gainLane[0].load(), 1.0f) << "column 0 (samples 0 to 23) closed before the note";
    // Column 1 spans samples 24 to 46 and so contains the note at 30.
    EXPECT_EQ (rig.engine->scope.gainLane[1].load(), 0.5f);
}

TEST (ScopeGainReduction, DuckOffReadsAsUnity)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.duckOn = false;
    rig.setCurve (0, 0, flatCurve (0.5f));
    std::vector<float> left (256, 1.0f), right (256, 1.0f);
    rig.processBlock (left.data(), right.data(), 256, nullptr, nullptr, { 0 });

    // Turning the duck off reads as 0 dB and a gain lane of 1 even though a 0.5 curve is set.
    EXPECT_EQ (rig.engine->scope.gainReductionDb.load(), 0.0f);
    EXPECT_EQ (rig.engine->scope.gainLane[5].load(), 1.0f);
}

TEST (ScopeGainReduction, NeverBelowMinus80Decibels)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.setCurve (0, 0, flatCurve (0.0f));
    std::vector<float> left (64, 1.0f), right (64, 1.0f);
    rig.processBlock (left.data(), right.data(), 64, nullptr, nullptr, { 0 });
    // A flat 0 gain has no finite decibel value, so the reported reduction is held at -80 dB.
    EXPECT_EQ (rig.engine->scope.gainReductionDb.load(), -80.0f);
}

TEST (ScopeBlockEdges, EmptyBlockStillAcquiresStoresAndReports)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.setCurve (0, 0, flatCurve (0.5f));
    std::vector<float> left (64, 1.0f), right (64, 1.0f);
    rig.processBlock (left.data(), right.data(), 64, nullptr, nullptr, { 0 });
    ASSERT_LT (rig.engine->scope.gainReductionDb.load(), -6.0f);

    // A new curve is published into a table after the first block, so the empty block that follows
    // must still take it up.
    auto& table = rig.engine->tables[curveTableIndex (2, 1)];
    publishCurve (table, flatCurve (0.3f));
    rig.transport.bpm = 93.0;
    rig.processBlock (left.data(), right.data(), 0);

    // Even a zero-sample block takes up the published table, stores the new bpm and reports a
    // reduction of 0 dB.
    EXPECT_EQ (table.inUse.load(), table.published.load());
    EXPECT_EQ (rig.engine->scope.bpm.load(), 93.0);
    EXPECT_EQ (rig.engine->scope.gainReductionDb.load(), 0.0f);
    // The phase stays where the first 64-sample block left it, 63 samples after the note, because
    // the empty block advances no samples.
    EXPECT_NEAR (rig.engine->scope.curvePhase.load(), 63.0f / 9600.0f, 1.0e-6f);
}

TEST (ScopeBlockEdges, IdleEngineShowsThePhaseAsOne)
{
    EngineTestRig rig;
    std::vector<float> left (64, 1.0f), right (64, 1.0f);
    rig.processBlock (left.data(), right.data(), 64);
    // With no note yet the curve phase reads 1 and no trigger has been counted.
    EXPECT_EQ (rig.engine->scope.curvePhase.load(), 1.0f);
    EXPECT_EQ (rig.triggerCount(), 0);
}

TEST (ScopeTransport, PositionIsKeptWhileTheHostGivesNone)
{
    EngineTestRig rig;
    rig.transport.ppqValid = true;
    rig.transport.ppqPosition = 12.0;
    float left = 0.0f, right = 0.0f;
    rig.processBlock (&left, &right, 1);
    // The position is given but the host is not playing, so the scope does not mark it valid.
    EXPECT_FALSE (rig.engine->scope.ppqValid.load()) << "not playing";

    rig.transport.ppqValid = false;
    rig.transport.ppqPosition = 0.0;
    rig.processBlock (&left, &right, 1);
    // The position taken from the first block is kept through a block in which the host gives
    // none.
    EXPECT_EQ (rig.engine->scope.ppqPosition.load(), 12.0);
}
