// The processor's audio callback: MIDI triggers and held notes, the latency hold, the
// transport and the sidechain channels as the engine receives them.
#include "tests/support/ProcessorTestHelpers.h"

#include "processor/curves/CurvePoint.h"

#include <gtest/gtest.h>

namespace
{
// At this rate the latency hold of three tenths of a second is 14400 samples. The latency tests
// need 29 blocks of 512 to reach it, since 28 blocks, 14336 samples, fall short.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** A host's play head that tells whatever the test sets. */
struct FakePlayHead : juce::AudioPlayHead
{
    // An empty Optional stands for a host that reports no position at all.
    juce::Optional<PositionInfo> position;

    juce::Optional<PositionInfo> getPosition() const override { return position; }
};

/** A prepared processor with DC on the main input, no lookahead and no smoothing, so that the
    output shows the duck gain of each sample directly.
*/
class BlockProcessing : public ::testing::Test
{
protected:
    // No lookahead means no delay, and no smoothing means each output sample is the gain itself.
    // The parameters are set before prepareToPlay, where a lookahead set before preparing already
    // shows in the reported latency.
    void SetUp() override
    {
        processor = std::make_unique<QuorpSidechainProcessor>();
        setPlainValue (*processor, "lookahead", 0.0f);
        setPlainValue (*processor, "smooth", 0.0f);
        setPlainValue (*processor, "source", 1.0f); // MIDI
        processor->prepareToPlay (rate, blockSize);
    }

    /** Processes one block of DC 1 on the main channels and silence on the sidechain;
        returns the left output.
    */
    std::vector<float> processBlock (const juce::MidiBuffer& midi = {}, int numSamples = blockSize)
    {
        // The buffer has the processor's full channel layout, sidechain included. The sidechain
        // stays silent, so only MIDI can trigger.
        auto buffer = silentBufferFor (*processor, numSamples);

        for (int channel = 0; channel < processor->getMainBusNumInputChannels(); ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, 1.0f);

        // processBlock takes a non-const MidiBuffer, so it works on a copy and the caller's buffer
        // stays as it was.
        auto midiCopy = midi;
        processor->processBlock (buffer, midiCopy);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
    }

    // The count adds up over every block processed since the test began, so expectations are
    // totals.
    int triggers() const { return processor->engine.scope.triggerCount.load(); }

    /** Sustained mode with a rising curve: while a note is held the gate keeps the curve at
        its sustain position (10 ms into 200 ms, a gain of 0.05); released, it rises on.
    */
    void holdCurveWhileNotesAreHeld()
    {
        // Mode 1 is Sustained and curve index 0, slot 0 is full-band curve A. The two points make
        // a straight rise from 0 to 1.
        setPlainValue (*processor, "detMode", 1.0f);
        processor->setCurve (0, 0, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    }

    // With DC 1 on the input and no smoothing, the last sample is the curve's gain at the end of a
    // block with no MIDI. 0.05 is the sustain position, 10 ms into 200 ms.
    bool curveHeld()
    {
        const auto out = processBlock();
        return std::abs (out.back() - 0.05f) < 1.0e-3f;
    }

    std::unique_ptr<QuorpSidechainProcessor> processor;
};

// Every note is note 60 at velocity 100. With distinctOffsets note i lands at sample i; otherwise
// all land at sample 0.
juce::MidiBuffer notesOn (int count, int channel, bool distinctOffsets)
{
    juce::MidiBuffer midi;

    for (int i = 0; i < count; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (channel, 60, (juce::uint8) 100), distinctOffsets ? i : 0);

    return midi;
}

juce::MidiBuffer single (const juce::MidiMessage& message, int offset = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent (message, offset);
    return midi;
}
} // namespace

//==============================================================================
TEST_F (BlockProcessing, NoteOnTriggersAtItsOffset)
{
    // Sample 99, before the note, is untouched at 1; sample 100 is the first one ducked.
    const auto out = processBlock (single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100));
    EXPECT_EQ (out[99], 1.0f);
    EXPECT_EQ (out[100], 0.0f) << "the default curve starts at full reduction";
    EXPECT_EQ (triggers(), 1);
}

// The 300 note-ons sit at samples 0 to 299. Only 256 of them reach the engine as triggers, but
// every one counts as held, so 299 note-offs still leave one note held.
TEST_F (BlockProcessing, ThreeHundredNoteOnsGiveTheEngine256OffsetsAndAllCountAsHeld)
{
    holdCurveWhileNotesAreHeld();
    processBlock (notesOn (300, 1, true));
    EXPECT_EQ (triggers(), 256);

    juce::MidiBuffer offs;

    for (int i = 0; i < 299; ++i)
        offs.addEvent (juce::MidiMessage::noteOff (1, 60), i);

    processBlock (offs);
    EXPECT_TRUE (curveHeld()) << "one of the 300 notes is still held";

    processBlock (single (juce::MidiMessage::noteOff (1, 60)));
    EXPECT_FALSE (curveHeld());
}

TEST_F (BlockProcessing, VelocityZeroNoteOnReleasesWithoutTriggeringAndNeverCountsBelowZero)
{
    holdCurveWhileNotesAreHeld();
    processBlock (single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));
    ASSERT_TRUE (curveHeld());

    // The release comes on channel 2 yet frees the note held on channel 1, so held notes are
    // counted rather than matched by channel.
    processBlock (single (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 0)));
    EXPECT_EQ (triggers(), 1);
    EXPECT_FALSE (curveHeld());

    // A second release finds no note held; the next note-on holds again.
    processBlock (single (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 0)));
    // Had the extra release taken the count below zero, this note-on would only bring it back to
    // zero and the curve would not hold.
    processBlock (single (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90)));
    EXPECT_TRUE (curveHeld());
}

namespace
{
// Which controller is sent, on which MIDI channel, and whether it must release the held notes.
struct ControllerCase
{
    int controller;
    int channel;
    bool releases;
};

class AllNotesOff : public BlockProcessing, public ::testing::WithParamInterface<ControllerCase>
{
};
} // namespace

TEST_P (AllNotesOff, ReleasesHeldNotesOnTriggerChannelsOnly)
{
    const auto [controller, channel, releases] = GetParam();
    holdCurveWhileNotesAreHeld();
    // Three notes at the same offset are held, so one controller message has to release all three
    // at once.
    processBlock (notesOn (3, 1, false));
    ASSERT_TRUE (curveHeld());

    processBlock (single (juce::MidiMessage::controllerEvent (channel, controller, 0)));
    EXPECT_EQ (curveHeld(), !releases);
}

// Controllers 123 and 120 release on channel 5 but not on channel 15, one of the transfer
// channels. Controller 7 releases nothing.
INSTANTIATE_TEST_SUITE_P (Controllers, AllNotesOff,
                          ::testing::Values (ControllerCase{ 123, 5, true }, ControllerCase{ 120, 5, true },
                                             ControllerCase{ 123, 15, false }, ControllerCase{ 120, 15, false },
                                             ControllerCase{ 7, 5, false }));

TEST_F (BlockProcessing, TransferChannelsNeitherTriggerNorHold)
{
    holdCurveWhileNotesAreHeld();
    processBlock (single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));

    // A note-on on channel 14, a note-off on channel 16 and a SysEx message follow the held note;
    // none may trigger or change what is held.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (14, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOff (16, 60), 1);
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
    midi.addEvent (sysex, (int) sizeof (sysex), 2);
    processBlock (midi);

    EXPECT_EQ (triggers(), 1);
    EXPECT_TRUE (curveHeld()) << "the note-off on channel 16 released nothing";
}

//==============================================================================
TEST_F (BlockProcessing, NewLatencyIsReportedAfterHoldingForThreeTenthsOfASecond)
{
    // 2.8 ms at 48 kHz is 134.4 samples and is reported as 134. The 4.17 ms set below is 200.16
    // samples, reported as 200.
    setPlainValue (*processor, "lookahead", 2.8f);
    processor->prepareToPlay (rate, blockSize);
    ASSERT_EQ (processor->getLatencySamples(), 134);

    setPlainValue (*processor, "lookahead", 4.17f); // 200 samples
    processBlock();                                 // the block of the change only records it

    // After 28 more blocks only 14336 samples have passed, short of the 14400 of the hold, so the
    // old latency is still reported.
    for (int block = 1; block <= 28; ++block)
    {
        processBlock();
        ASSERT_EQ (processor->getLatencySamples(), 134) << "block " << block;
    }

    processBlock(); // 29 x 512 = 14848 is the first count of at least 14400
    EXPECT_EQ (processor->getLatencySamples(), 200);
}

TEST_F (BlockProcessing, LatencyThatChangesBackWithinTheHoldIsNeverReported)
{
    setPlainValue (*processor, "lookahead", 2.8f);
    processor->prepareToPlay (rate, blockSize);

    // The new lookahead lasts 20 blocks, 10240 samples, under the 14400 of the hold, before the
    // old value returns.
    setPlainValue (*processor, "lookahead", 4.17f);

    for (int block = 0; block < 20; ++block)
        processBlock();

    setPlainValue (*processor, "lookahead", 2.8f);

    // 60 blocks run well past a whole hold, yet the latency is never reported as changed, because
    // it ends where it began.
    for (int block = 0; block < 60; ++block)
    {
        processBlock();
        ASSERT_EQ (processor->getLatencySamples(), 134) << "block " << block;
    }
}

//==============================================================================
TEST_F (BlockProcessing, WithoutAPlayHeadTheTempoIs120AndNothingPlays)
{
    // At the fallback of 120 bpm a quarter note, lenSync 6, lasts 60000 / 120 = 500 ms.
    setPlainValue (*processor, "lenMode", 4.0f); // Sync
    setPlainValue (*processor, "lenSync", 6.0f); // 1/4
    processBlock();

    EXPECT_EQ (processor->curveLengthMs.load(), 500.0);
    EXPECT_FALSE (processor->engine.scope.isPlaying.load());
    EXPECT_FALSE (processor->engine.scope.ppqValid.load());
}

TEST_F (BlockProcessing, PlayHeadGivesTempoPositionAndTimeSignature)
{
    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (90.0);
    info.setPpqPosition (10.5);
    info.setPpqPositionOfLastBarStart (7.0);
    // A 7/8 bar is 7 times 4/8 = 3.5 quarters. At 90 bpm a quarter lasts 60000 / 90, about 666.7
    // ms.
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 7, 8 });
    playHead.position = info;
    processor->setPlayHead (&playHead);
    setPlainValue (*processor, "lenMode", 4.0f);
    setPlainValue (*processor, "lenSync", 6.0f);
    processBlock();

    const auto& scope = processor->engine.scope;
    EXPECT_EQ (processor->curveLengthMs.load(), 60000.0 / 90.0);
    EXPECT_TRUE (scope.ppqValid.load());
    EXPECT_EQ (scope.ppqPosition.load(), 10.5);
    EXPECT_EQ (scope.barStartPpq.load(), 7.0);
    EXPECT_EQ (scope.barLengthQuarters.load(), 3.5);
    EXPECT_EQ (scope.timeSigDenominator.load(), 8);

    // A time signature with a zero part changes neither the bar nor the denominator.
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 0, 0 });
    playHead.position = info;
    processBlock();
    // With a 0/0 time signature the bar reads 4 quarters and the denominator keeps the 8 of the
    // previous block.
    EXPECT_EQ (scope.barLengthQuarters.load(), 4.0);
    EXPECT_EQ (scope.timeSigDenominator.load(), 8);

    // The play head is a local, so the processor is detached from it before it goes out of scope.
    processor->setPlayHead (nullptr);
}

TEST_F (BlockProcessing, PlayHeadWithoutAPositionLeavesTheDefaults)
{
    FakePlayHead playHead; // gives no position at all
    processor->setPlayHead (&playHead);
    setPlainValue (*processor, "lenMode", 4.0f);
    // Division 0 is a whole note, four quarters: 4 times 500 ms at the fallback of 120 bpm gives
    // 2000 ms.
    setPlainValue (*processor, "lenSync", 0.0f); // 1/1
    processBlock();
    EXPECT_EQ (processor->curveLengthMs.load(), 2000.0);
    EXPECT_EQ (processor->engine.scope.bpm.load(), 120.0);
    processor->setPlayHead (nullptr);
}

//==============================================================================
namespace
{
/** Accepts any bus layout, so that the callback can be fed sidechains the product itself
    would refuse (such as four channels).
*/
class AnyLayoutProcessor : public QuorpSidechainProcessor
{
public:
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

// numChannels is the sidechain bus width; expectedListen is the output expected with Listen on.
struct SidechainCase
{
    const char* label;
    int numChannels; // 0: the bus is disabled
    float expectedListen;
};

class SidechainBus : public ::testing::TestWithParam<SidechainCase>
{
};
} // namespace

// With Listen on the output is the delayed sidechain mono signal: the first channel alone,
// the mean of the first two, or nothing.
TEST_P (SidechainBus, EngineHearsTheFirstTwoChannels)
{
    const auto& c = GetParam();
    AnyLayoutProcessor processor;
    auto layout = processor.getBusesLayout();
    // A width of 1 is replaced by the mono set below, since a single discrete channel is not the
    // same set as mono.
    layout.inputBuses.getReference (1) = c.numChannels == 0 ? juce::AudioChannelSet::disabled()
                                                            : juce::AudioChannelSet::discreteChannels (c.numChannels);

    if (c.numChannels == 1)
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::mono();

    ASSERT_TRUE (processor.setBusesLayout (layout));
    setPlainValue (processor, "lookahead", 0.0f);
    setPlainValue (processor, "listen", 1.0f);
    processor.prepareToPlay (rate, blockSize);

    auto buffer = silentBufferFor (processor, 64);
    // Channels three and four get 5 and 7, so if the engine heard them the output would move far
    // from 0.4, the mean of 0.2 and 0.6.
    const float sidechainValues[] = { 0.2f, 0.6f, 5.0f, 7.0f };

    for (int channel = 0; channel < c.numChannels; ++channel)
    {
        // The sidechain channels are looked up through the bus layout rather than assumed to
        // follow the main pair.
        const int index = processor.getChannelIndexInProcessBlockBuffer (true, 1, channel);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (index), sidechainValues[channel], 64);
    }

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // With no lookahead the delayed sidechain has reached the last sample, 63.
    EXPECT_NEAR (buffer.getSample (0, 63), c.expectedListen, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 63), c.expectedListen, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Layouts, SidechainBus,
                          ::testing::Values (SidechainCase{ "disabled", 0, 0.0f }, SidechainCase{ "mono", 1, 0.2f },
                                             SidechainCase{ "stereo", 2, 0.4f }, SidechainCase{ "fourChannels", 4, 0.4f }),
                          [] (const auto& info)
                          { return std::string (info.param.label); });

// The main bus is a single channel in and out, so channel 0 is both the input and the output.
TEST (BlockProcessingLayout, MonoMainIsProcessedInPlace)
{
    QuorpSidechainProcessor processor;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    setPlainValue (processor, "lookahead", 0.0f);
    setPlainValue (processor, "outGain", -6.0f);
    processor.prepareToPlay (rate, blockSize);

    auto buffer = silentBufferFor (processor, 32);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 32);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // With a silent sidechain and no MIDI the gain is only the output gain: -6 dB is 10^(-6/20),
    // about 0.501.
    EXPECT_NEAR (buffer.getSample (0, 31), std::pow (10.0f, -6.0f / 20.0f), 1.0e-6f);
}
