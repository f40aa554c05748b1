/*
 * Checks how MIDI notes, the sidechain and the host's tempo grid fire the engine's ducking
 * triggers. The input is DC 1 with the gain shown directly, so the output is the gain itself.
 * firstDuckedSample finds where a trigger took effect, and the rig's triggerCount counts triggers.
 * The tempo tests set a transport state kept in the rig, which persists from one run to the next,
 * so later blocks continue from earlier positions or jump away from them.
 */
#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
/** The first sample at or after `from` where the output (DC 1 in, gain shown directly)
    drops to the curve's start, 0 with the default ducking curve. -1 when none does.
*/
int firstDuckedSample (const std::vector<float>& output, int from = 0)
{
    // 0.5 lies between the unducked 1 and the curve's start at 0, so the first sample below it is
    // where the trigger took effect.
    for (int i = from; i < (int) output.size(); ++i)
        if (output[(size_t) i] < 0.5f)
            return i;

    return -1;
}

// Note offsets within one 64-sample block, with the trigger count and first ducked sample they
// should give.
struct NoteCase
{
    std::vector<int> offsets;
    int expectedTriggers;
    int expectedFirstDuck;
};

class NoteOffsets : public ::testing::TestWithParam<NoteCase>
{
};
} // namespace

TEST_P (NoteOffsets, NotesAtOrBeforeASampleGiveOneTrigger)
{
    const auto& noteCase = GetParam();
    EngineTestRig rig;
    rig.showGainDirectly();
    auto left = constantSignal (64, 1.0f), right = left;
    rig.processBlock (left.data(), right.data(), 64, nullptr, nullptr, noteCase.offsets);

    EXPECT_EQ (rig.triggerCount(), noteCase.expectedTriggers);
    EXPECT_EQ (firstDuckedSample (left), noteCase.expectedFirstDuck);
}

// Notes at the same offset merge, so {10, 10} gives one trigger and {5, 5, 5, 20} gives two, while
// {10, 11}, one sample apart, gives two. The first and last samples of the block both work, and no
// notes leave the output at 1.
INSTANTIATE_TEST_SUITE_P (Offsets, NoteOffsets,
                          ::testing::Values (NoteCase{ { 10, 10 }, 1, 10 },
                                             NoteCase{ { 10, 11 }, 2, 10 },
                                             NoteCase{ { 0 }, 1, 0 },
                                             NoteCase{ { 63 }, 1, 63 },
                                             NoteCase{ { 5, 5, 5, 20 }, 2, 5 },
                                             NoteCase{ {}, 0, -1 }));

TEST (NoteTriggers, SidechainOrMidiFiresOnEither)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.source = EngineParams::sourceSidechainOrMidi;
    auto left = constantSignal (8000, 1.0f), right = left;
    auto sidechain = constantSignal (8000, 0.0f);
    sidechain[5000] = 1.0f;
    // Either source fires on its own: the note at 100 and the sidechain click at 5000 make two
    // triggers.
    rig.run (left, right, 8000, sidechain, { 100 });
    EXPECT_EQ (rig.triggerCount(), 2);
}

TEST (NoteTriggers, SidechainSourceIgnoresNotesAndMidiSourceIgnoresTheSidechain)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    auto left = constantSignal (8000, 1.0f), right = left;
    auto sidechain = constantSignal (8000, 0.0f);
    sidechain[5000] = 1.0f;

    // Notes are passed without a sidechain, then the sidechain without notes, so each run offers
    // only the source the setting ignores.
    rig.params.source = EngineParams::sourceSidechain;
    rig.run (left, right, 8000, {}, { 100 });
    EXPECT_EQ (rig.triggerCount(), 0);

    rig.params.source = EngineParams::sourceMidi;
    rig.run (left, right, 8000, sidechain);
    EXPECT_EQ (rig.triggerCount(), 0);
}

TEST (NoteTriggers, HeldNoteKeepsTheSustainedGateOpenAcrossBlocks)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.detMode = EngineParams::detectSustained;
    auto left = constantSignal (20000, 1.0f), right = left;
    rig.run (left, right, 512, {}, { 0 }, true);

    // The gate holds the curve at its sustain position, 10 ms (480 samples) into it, long
    // after the 200 ms curve would have ended.
    EXPECT_NEAR (left[1000], left[480], 1.0e-4f);
    EXPECT_LT (left[1000], 0.5f);
    // Exact equality at the last sample shows the gain does not move at all while the note is
    // held.
    EXPECT_EQ (left[19999], left[1000]);
}

//==============================================================================
namespace
{
struct GridCase
{
    // The transport position in quarter notes when playback starts.
    double startPpq;
    int expectedFirstTrigger;
};

class TempoGridStart : public ::testing::TestWithParam<GridCase>
{
};

EngineTestRig makeGridRig (double startPpq)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.source = EngineParams::sourceTempo;
    rig.params.rateQuarters = 1.0; // "1/4": a step every 24000 samples at 120 bpm
    rig.transport.isPlaying = true;
    rig.transport.ppqValid = true;
    rig.transport.ppqPosition = startPpq;
    return rig;
}
} // namespace

TEST_P (TempoGridStart, FirstStepFiresOnlyWhenTheGridLineHasJustPassed)
{
    const auto [startPpq, expected] = GetParam();
    auto rig = makeGridRig (startPpq);
    auto left = constantSignal (30000, 1.0f), right = left;
    rig.run (left, right, 512);
    EXPECT_EQ (firstDuckedSample (left), expected);
}

// At 24000 samples a quarter, a start at 0.5 puts the next line at 1.0, 12000 samples away.
// Starting on a line fires at once, and so does starting 1.5 samples past one. At 2.5 samples
// past, the line is missed; the next comes 24000 - 2.5 samples later, so the first ducked sample
// is 23998.
INSTANTIATE_TEST_SUITE_P (Starts, TempoGridStart,
                          ::testing::Values (GridCase{ 0.5, 12000 },
                                             GridCase{ 1.0, 0 },
                                             GridCase{ 0.0, 0 },
                                             GridCase{ 1.0 + 1.5 / 24000.0, 0 }, // 1.5 samples late
                                             GridCase{ 1.0 + 2.5 / 24000.0, 24000 - 2 }));

TEST (TempoGrid, FiresAtEveryStepWhilePlaying)
{
    auto rig = makeGridRig (0.0);
    auto left = constantSignal (24000 * 4 + 100, 1.0f), right = left;
    rig.run (left, right, 480);
    // From ppq 0, the 96100 samples cross lines at 0, 24000, 48000, 72000 and 96000.
    EXPECT_EQ (rig.triggerCount(), 5);
}

TEST (TempoGrid, LoopJumpBackFiresAtTheJump)
{
    auto rig = makeGridRig (0.5);
    auto left = constantSignal (512 * 60, 1.0f), right = left;
    rig.run (left, right, 512); // plays from ppq 0.5 to about 1.78: one step at ppq 1
    ASSERT_EQ (rig.triggerCount(), 1);

    // Ppq 0.5 is not a grid line, yet going back to it fires at the first sample of the jump
    // block.
    rig.transport.ppqPosition = 0.5; // the host loops back into step 0
    auto jump = constantSignal (512, 1.0f), jumpRight = jump;
    rig.processBlock (jump.data(), jumpRight.data(), 512);
    EXPECT_EQ (rig.triggerCount(), 2);
    EXPECT_EQ (jump[0], 0.0f);
}

TEST (TempoGrid, StoppedTransportPausesTheGrid)
{
    auto rig = makeGridRig (0.5);
    auto left = constantSignal (512 * 60, 1.0f), right = left;
    rig.run (left, right, 512);
    ASSERT_EQ (rig.triggerCount(), 1);

    // The stopped run adds no trigger. Resuming at ppq 2.5 then waits half a quarter, 12000
    // samples, for the line at ppq 3.
    rig.transport.isPlaying = false;
    rig.run (left, right, 512);
    rig.transport.isPlaying = true;
    rig.transport.ppqPosition = 2.5; // resumes in the middle of a step: no trigger until ppq 3
    auto resumed = constantSignal (12000 + 100, 1.0f), resumedRight = resumed;
    rig.run (resumed, resumedRight, 512);
    EXPECT_EQ (rig.triggerCount(), 2);
    EXPECT_EQ (firstDuckedSample (resumed), 12000);
}

TEST (TempoGrid, NonsensePositionsDoNotFire)
{
    // Neither a NaN position nor one far out of range fires.
    auto rig = makeGridRig (std::numeric_limits<double>::quiet_NaN());
    auto left = constantSignal (512, 1.0f), right = left;
    rig.run (left, right, 512);
    rig.transport.ppqPosition = 1.0e300;
    rig.run (left, right, 512);
    EXPECT_EQ (rig.triggerCount(), 0);
}

TEST (SidechainTriggers, NoSidechainChannelNeverFires)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.source = EngineParams::sourceSidechain;
    // Only the main input carries signal here, so a loud 100 Hz sine does not stand in for the
    // missing sidechain.
    auto left = sineSignal (48000, 100.0, 48000.0, 1.0f), right = left;
    rig.run (left, right, 512);
    EXPECT_EQ (rig.triggerCount(), 0);
}
