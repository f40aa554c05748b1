/*
 * Checks curve transfer over MIDI. A sender resets with note 0 on channel 14, then sends each
 * point's value as two velocity digits: a note-on with the point's number on channel 15 for the
 * high digit and on channel 16 for the low one. It commits with note 1 on channel 14.
 * applyPendingCurveTransfer then writes a reduced point list into full-band curve A, slot 0, and
 * raises the curves version by one. Other tests cover a second commit, a point left out, commits
 * without a reset, digit decoding and messages that must be ignored.
 */
#include "CurveTestHelpers.h"

#include "processor/curves/DefaultCurves.h"

#include <cmath>

namespace
{
using juce::MidiMessage;

// Point n lies at x = n / 127, so point 0 is at 0 and point 127 at 1.
float at (int n)
{
    return (float) n / 127.0f;
}

void addDigits (juce::MidiBuffer& midi, int point, int highVelocity, int lowVelocity)
{
    midi.addEvent (MidiMessage::noteOn (15, point, (juce::uint8) highVelocity), 0);
    midi.addEvent (MidiMessage::noteOn (16, point, (juce::uint8) lowVelocity), 0);
}

void addValue (juce::MidiBuffer& midi, int point, float value)
{
    // The value is scaled to k in 0 to 15875 (126 times 126 minus 1). Both digits are then 1 to
    // 126, so no velocity of 0 is ever sent. For example, 1.0 gives k = 15875, high 15875 / 126 +
    // 1 = 126 and low 15875 % 126 + 1 = 126; the receiver's decoding is (high - 1) times 126 plus
    // (low - 1), over 15875.
    const auto k = (int) std::lround (value * 15875.0f);
    addDigits (midi, point, k / 126 + 1, k % 126 + 1);
}

void addReset (juce::MidiBuffer& midi)
{
    midi.addEvent (MidiMessage::noteOn (14, 0, (juce::uint8) 100), 0);
}
void addCommit (juce::MidiBuffer& midi)
{
    midi.addEvent (MidiMessage::noteOn (14, 1, (juce::uint8) 100), 0);
}

/** The sender's side of the protocol: reset, two digits per point, commit. */
juce::MidiBuffer transferOf (const TransferValues& values)
{
    juce::MidiBuffer midi;
    addReset (midi);

    for (int n = 0; n < numTransferValues; ++n)
        addValue (midi, n, values[(size_t) n]);

    addCommit (midi);
    return midi;
}

TransferValues ramp()
{
    TransferValues values{};

    for (int n = 0; n < numTransferValues; ++n)
        values[(size_t) n] = at (n);

    return values;
}

TransferValues spike()
{
    TransferValues values{};
    values[64] = 1.0f;
    return values;
}

// Each test owns a fresh processor; the copies of its curves and version taken at construction are
// the baseline to compare against.
class CurveTransfer : public ::testing::Test
{
protected:
    // Taken by value, because processMidi needs a buffer it may change.
    void send (juce::MidiBuffer midi) { processMidi (processor, midi); }
    void send (const TransferValues& values) { send (transferOf (values)); }

    QuorpSidechainProcessor processor;
    // This initialiser runs after the processor member declared above it, so it copies the default
    // curves.
    const CurveSet initialCurves = processor.curves;
    const int initialVersion = curvesVersion (processor);
};

// A straight ramp through all points reduces to its two ends. No other list may change.
TEST_F (CurveTransfer, RampBecomesTwoPointsInFullBandCurveA)
{
    send (ramp());
    processor.applyPendingCurveTransfer();

    const Curve expected{ { 0, 0, 0 }, { 1, 1, 0 } };
    EXPECT_EQ (processor.curves[0][0], expected);
    EXPECT_EQ (playedTable (processor, 0, 0), rendering (expected));
    EXPECT_EQ (curvesVersion (processor), initialVersion + 1);

    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
        for (size_t s = 0; s < CurveSet::numSlots; ++s)
            if (i != 0 || s != 0)
                EXPECT_EQ (processor.curves[i][s], initialCurves[i][s]) << i << "/" << s;
}

TEST_F (CurveTransfer, SpikeBecomesFivePoints)
{
    send (spike());
    processor.applyPendingCurveTransfer();

    // Only the points next to the spike survive: the flat runs on either side reduce to their
    // ends.
    const Curve expected{ { 0, 0, 0 }, { at (63), 0, 0 }, { at (64), 1, 0 }, { at (65), 0, 0 }, { 1, 0, 0 } };
    EXPECT_EQ (processor.curves[0][0], expected);
}

// The spike commit is still pending when the ramp commits, so the ramp is dropped. The five points
// of the spike show it, the second apply finds nothing left to do, and the version rises only
// once.
TEST_F (CurveTransfer, SecondCommitBeforeTheTimerIsDropped)
{
    send (spike());
    send (ramp());
    processor.applyPendingCurveTransfer();
    processor.applyPendingCurveTransfer();

    EXPECT_EQ (processor.curves[0][0].size(), 5u);
    EXPECT_EQ (curvesVersion (processor), initialVersion + 1);
}

TEST_F (CurveTransfer, CommitWithAMissingPointIsIgnoredUntilItArrives)
{
    auto midi = transferOf (ramp());
    juce::MidiBuffer withoutPoint;

    // Point 40's high digit is left out, so its low digit finds none: the value stays missing.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (message.getNoteNumber() == 40 && message.getChannel() == 15)
            continue;

        withoutPoint.addEvent (message, 0);
    }

    send (withoutPoint);
    processor.applyPendingCurveTransfer();
    // With point 40 missing, the commit neither changes curve A nor raises the version.
    EXPECT_EQ (processor.curves[0][0], initialCurves[0][0]);
    EXPECT_EQ (curvesVersion (processor), initialVersion);

    // The completion carries no reset: it supplies only point 40 and commits again, and the other
    // values kept from the first send complete the ramp.
    juce::MidiBuffer completion;
    addValue (completion, 40, at (40));
    addCommit (completion);
    send (completion);
    processor.applyPendingCurveTransfer();
    EXPECT_EQ (processor.curves[0][0], (Curve{ { 0, 0, 0 }, { 1, 1, 0 } }));
}

// Re-sending a few points and committing without a reset changes only those points.
TEST_F (CurveTransfer, CommitWithoutResetKeepsEarlierValues)
{
    send (ramp());
    processor.applyPendingCurveTransfer();

    juce::MidiBuffer change;
    addValue (change, 127, 0.0f);
    addCommit (change);
    send (change);
    processor.applyPendingCurveTransfer();

    // at(126) times 15875 rounds to 15750, sent as digits 126 and 1 and decoded as 125 times 126,
    // over 15875.
    const auto sent126 = (float) (125 * 126) / 15875.0f; // as the receiver decodes it
    // Point 127 falls to 0 while points 0 to 126 keep the ramp, so the curve reduces to a rise to
    // point 126 and a drop to 1.
    const Curve expected{ { 0, 0, 0 }, { at (126), sent126, 0 }, { 1, 0, 0 } };
    EXPECT_EQ (processor.curves[0][0], expected);
}

struct DigitCase
{
    const char* name;
    int high;
    int low;
    float expected;
};

// gtest prints a case by its name instead of its raw bytes.
void PrintTo (const DigitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransferDigits : public ::testing::TestWithParam<DigitCase>
{
};

TEST_P (TransferDigits, DecodeToTheSentLevel)
{
    QuorpSidechainProcessor processor;
    juce::MidiBuffer midi;
    addReset (midi);

    for (int n = 0; n < numTransferValues; ++n)
        addDigits (midi, n, GetParam().high, GetParam().low);

    addCommit (midi);
    processMidi (processor, midi);
    processor.applyPendingCurveTransfer();

    const auto level = GetParam().expected;
    EXPECT_EQ (processor.curves[0][0], (Curve{ { 0, level, 0 }, { 1, level, 0 } }));
}

// 127 and 1 decode to 126 times 126, over 15875, just above 1, so the value clamps to 1. 64 and 1
// decode to 63 times 126, over 15875. Every point sends the same digits, so the curve comes out
// flat at that level.
INSTANTIATE_TEST_SUITE_P (
    Cases, TransferDigits,
    ::testing::Values (
        DigitCase{ "fullScale", 126, 126, 1.0f },
        DigitCase{ "zero", 1, 1, 0.0f },
        DigitCase{ "aboveFullScaleClamps", 127, 1, 1.0f },
        DigitCase{ "middle", 64, 1, (float) (63 * 126) / 15875.0f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// Note-offs, zero-velocity note-ons and controllers on the transfer channels do nothing.
TEST_F (CurveTransfer, OtherMessagesOnTransferChannelsAreIgnored)
{
    juce::MidiBuffer midi;
    addReset (midi);

    for (int n = 0; n < numTransferValues; ++n)
    {
        // Only high digits arrive, on channel 15, and every channel-16 message is of a kind that
        // must not count as a low digit. So no value is complete, and the note-off for note 1 on
        // channel 14 must not count as a commit either.
        midi.addEvent (MidiMessage::noteOn (15, n, (juce::uint8) 10), 0);
        midi.addEvent (MidiMessage::noteOff (16, n, (juce::uint8) 10), 0);
        midi.addEvent (MidiMessage::noteOn (16, n, (juce::uint8) 0), 0);
        midi.addEvent (MidiMessage::controllerEvent (16, n, 10), 0);
    }

    midi.addEvent (MidiMessage::noteOff (14, 1, (juce::uint8) 64), 0);
    addCommit (midi);
    send (midi);
    processor.applyPendingCurveTransfer();

    EXPECT_EQ (processor.curves[0][0], initialCurves[0][0]);
    EXPECT_EQ (curvesVersion (processor), initialVersion);
}

TEST_F (CurveTransfer, OutOfRangeNotesAreIgnored)
{
    // Notes outside 0 to 127 on the digit channels are dropped. The call on channel 14 with note 1
    // comes with no values sent, so it leaves curve A at its default.
    processor.handleCurveTransferNote (15, 128, 5);
    processor.handleCurveTransferNote (16, -1, 5);
    processor.handleCurveTransferNote (16, 200, 5);
    processor.handleCurveTransferNote (14, 1, 5);
    processor.applyPendingCurveTransfer();

    EXPECT_EQ (processor.curves[0][0], initialCurves[0][0]);
}
} // namespace
