/*
 * Drives BlockRenderer directly with a SpyProcessor and a ParamsExtension built on it, prepared
 * for 48 kHz and at most 256 samples. The helper render turns an AudioBlock and an EventList into
 * a process call. The tests then read what the spy recorded for each call: sample counts, MIDI
 * with offsets, gain, song position and first input samples. These checks show how notes become
 * MIDI, where parameter changes split a block, how long blocks are cut, and how buses are laid
 * out.
 */
#include "SpyProcessor.h"

#include "HostEvents.h"
#include "plugin/clap/BlockRenderer.h"
#include "plugin/clap/ParamsExtension.h"

#include <gtest/gtest.h>

namespace wrapper_test
{
using clap_test::AudioBlock;
using clap_test::EventList;
using clap_test::OutputEvents;
using Bytes = std::vector<uint8_t>;

class BlockRendering : public ::testing::Test
{
protected:
    void SetUp() override { renderer.prepare (48000.0, 256); }

    void render (AudioBlock& block, EventList& events, const clap_event_transport_t* transport = nullptr)
    {
        OutputEvents out;
        const auto process = block.makeProcess (events.get(), out.get(), transport, 0);
        renderer.render (process, params);
    }

    clap_id idOf (juce::AudioProcessorParameter* parameter)
    {
        // Parameters are looked up by their processor index in the extension's table, so tests
        // address them by CLAP id as a host would.
        return params.getTable().at (static_cast<uint32_t> (parameter->getParameterIndex()))->id;
    }

    SpyProcessor spy;
    qclap::HostContext host{ nullptr };
    qclap::ParamsExtension params{ spy, host };
    qclap::BlockRenderer renderer{ spy };
};

TEST_F (BlockRendering, NotesAndMidiArriveAtTheirOffsetsWithTheirChannels)
{
    AudioBlock block (256);
    EventList events;
    events.noteOn (10, 0, 60, 1.0);
    events.noteOn (20, 13, 1, 1.0 / 127.0); // MIDI channel 14
    events.noteOff (30, 2, 64);
    events.midi (40, 0xb4, 123, 0);
    events.midi (50, 0xc0, 5, 99);
    render (block, events);

    ASSERT_EQ (spy.calls.size(), 1u);
    const auto& midi = spy.calls[0].midi;
    ASSERT_EQ (midi.size(), 5u);
    // A velocity of 1.0 on channel 0 becomes 0x90 with velocity 127. Channel 13 with velocity
    // 1/127 becomes 0x9d with velocity 1.
    EXPECT_EQ (midi[0], std::make_pair (10, Bytes{ 0x90, 60, 127 }));
    EXPECT_EQ (midi[1], std::make_pair (20, Bytes{ 0x9d, 1, 1 }));
    EXPECT_EQ (midi[2], std::make_pair (30, Bytes{ 0x82, 64, 0 }));
    EXPECT_EQ (midi[3], std::make_pair (40, Bytes{ 0xb4, 123, 0 }));
    // A program change carries one data byte, so the second byte given is dropped.
    EXPECT_EQ (midi[4], std::make_pair (50, Bytes{ 0xc0, 5 }));
}

TEST_F (BlockRendering, AParameterChangeSplitsTheBlockAtItsSample)
{
    AudioBlock block (256);
    EventList events;
    events.noteOn (50, 0, 60, 0.5);
    events.paramValue (100, idOf (spy.gain), -12.0);
    events.noteOn (150, 0, 62, 0.5);
    render (block, events);

    // The change at sample 100 gives parts of 100 and 156 samples. The note at 150 is reported at
    // 50, its offset from the start of the second part.
    ASSERT_EQ (spy.calls.size(), 2u);
    EXPECT_EQ (spy.calls[0].numSamples, 100);
    EXPECT_FLOAT_EQ (spy.calls[0].gain, 0.0f);
    ASSERT_EQ (spy.calls[0].midi.size(), 1u);
    EXPECT_EQ (spy.calls[0].midi[0].first, 50);

    EXPECT_EQ (spy.calls[1].numSamples, 156);
    EXPECT_FLOAT_EQ (spy.calls[1].gain, -12.0f);
    ASSERT_EQ (spy.calls[1].midi.size(), 1u);
    EXPECT_EQ (spy.calls[1].midi[0].first, 50);
}

TEST_F (BlockRendering, ANoteAtTheSampleOfAChangeGoesWithTheChange)
{
    AudioBlock block (256);
    EventList events;
    events.noteOn (100, 0, 60, 0.5);
    events.paramValue (100, idOf (spy.gain), 6.0);
    events.paramValue (0, idOf (spy.mode), 2.0);
    render (block, events);

    ASSERT_EQ (spy.calls.size(), 2u);
    // The note at sample 100 goes to the part that begins with the change there, at offset 0. The
    // mode change at sample 0 is applied without splitting off an empty part.
    EXPECT_TRUE (spy.calls[0].midi.empty());
    EXPECT_EQ (spy.mode->getIndex(), 2);
    ASSERT_EQ (spy.calls[1].midi.size(), 1u);
    EXPECT_EQ (spy.calls[1].midi[0].first, 0);
    EXPECT_FLOAT_EQ (spy.calls[1].gain, 6.0f);
}

TEST_F (BlockRendering, ABlockLongerThanPreparedIsCutIntoPreparedSizes)
{
    AudioBlock block (600);
    EventList events;
    events.noteOn (500, 0, 60, 0.5);
    events.noteOn (599, 0, 61, 0.5);
    render (block, events);

    // 600 samples cut at the prepared 256 give 256, 256 and 88. The notes at 500 and 599 land at
    // 500 - 256 = 244 and 599 - 512 = 87.
    ASSERT_EQ (spy.calls.size(), 3u);
    EXPECT_EQ (spy.calls[0].numSamples, 256);
    EXPECT_EQ (spy.calls[1].numSamples, 256);
    EXPECT_EQ (spy.calls[2].numSamples, 88);
    EXPECT_TRUE (spy.calls[0].midi.empty());
    ASSERT_EQ (spy.calls[1].midi.size(), 1u);
    EXPECT_EQ (spy.calls[1].midi[0].first, 244);
    ASSERT_EQ (spy.calls[2].midi.size(), 1u);
    EXPECT_EQ (spy.calls[2].midi[0].first, 87);
}

TEST_F (BlockRendering, EventsPastTheEndCountAsTheLastSample)
{
    AudioBlock block (128);
    EventList events;
    events.noteOn (5000, 0, 60, 0.5);
    events.paramValue (9000, idOf (spy.gain), 3.0);
    render (block, events);

    // Both events are clamped to sample 127 of the 128-sample block. The change there splits it
    // into 127 and 1 sample, and the note opens the last part at offset 0.
    ASSERT_EQ (spy.calls.size(), 2u);
    EXPECT_EQ (spy.calls[0].numSamples, 127);
    EXPECT_EQ (spy.calls[1].numSamples, 1);
    ASSERT_EQ (spy.calls[1].midi.size(), 1u);
    EXPECT_EQ (spy.calls[1].midi[0].first, 0);
    EXPECT_FLOAT_EQ (spy.gain->get(), 3.0f);
}

TEST_F (BlockRendering, BuffersAreLaidOutAsTheProcessorsBuses)
{
    AudioBlock block (64);
    const float values[] = { 0.1f, 0.2f, 0.3f, 0.4f };
    std::fill (block.mainIn[0].begin(), block.mainIn[0].end(), values[0]);
    std::fill (block.mainIn[1].begin(), block.mainIn[1].end(), values[1]);
    std::fill (block.sidechain[0].begin(), block.sidechain[0].end(), values[2]);
    std::fill (block.sidechain[1].begin(), block.sidechain[1].end(), values[3]);
    EventList none;
    render (block, none);

    ASSERT_EQ (spy.calls.size(), 1u);
    // The processor sees the main left, main right, sidechain left and sidechain right channels in
    // that order.
    EXPECT_EQ (spy.calls[0].firstSamples, std::vector<float> (std::begin (values), std::end (values)));
    EXPECT_FLOAT_EQ (block.out[0][63], 1.1f);
    EXPECT_FLOAT_EQ (block.out[1][63], 1.2f);
}

TEST_F (BlockRendering, MissingChannelsAreFilledAndAMonoOutputTakesTheFirst)
{
    AudioBlock block (64, 1, 0, 1);
    std::fill (block.mainIn[0].begin(), block.mainIn[0].end(), 0.5f);
    block.withoutSidechainPort();
    EventList none;
    render (block, none);

    ASSERT_EQ (spy.calls.size(), 1u);
    // With one main input channel and no sidechain port, the processor still sees both main
    // channels holding the input and a silent sidechain. Only the processor's first output reaches
    // the single output.
    EXPECT_EQ (spy.calls[0].firstSamples, (std::vector<float>{ 0.5f, 0.5f, 0.0f, 0.0f }));
    EXPECT_FLOAT_EQ (block.out[0][0], 1.5f);
}

TEST_F (BlockRendering, TheSongPositionMovesOnWithEachPart)
{
    clap_event_transport_t transport{};
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = 120.0;
    transport.song_pos_beats = 8 * CLAP_BEATTIME_FACTOR;

    AudioBlock block (256);
    EventList events;
    events.paramValue (240, idOf (spy.gain), 1.0);
    render (block, events, &transport);

    ASSERT_EQ (spy.calls.size(), 2u);
    EXPECT_DOUBLE_EQ (spy.calls[0].ppq, 8.0);
    // At 120 BPM, 240 samples at 48 kHz last 0.005 s, which is 0.01 beats. The second part
    // therefore starts at 8.01.
    EXPECT_NEAR (spy.calls[1].ppq, 8.0 + 240.0 / 48000.0 * 2.0, 1.0e-9);
}

TEST_F (BlockRendering, AnEmptyBlockStillAppliesParameterChanges)
{
    AudioBlock block (0);
    EventList events;
    events.paramValue (0, idOf (spy.gain), -3.0);
    render (block, events);

    // A zero-sample block calls the processor no times, but the change is still applied.
    EXPECT_TRUE (spy.calls.empty());
    EXPECT_FLOAT_EQ (spy.gain->get(), -3.0f);
}

TEST_F (BlockRendering, UnknownIdsAndNonFiniteValuesAreIgnoredAndAForeignCookieFallsBackToTheId)
{
    AudioBlock block (32);
    EventList events;
    events.paramValue (0, 42, 1.0);
    events.paramValue (0, idOf (spy.gain), std::numeric_limits<double>::quiet_NaN());
    events.paramValue (0, idOf (spy.gain), 5.0, reinterpret_cast<void*> (0x10)); // a foreign cookie
    render (block, events);

    // The unknown id 42 and the NaN value leave gain alone. The event with an unknown cookie is
    // matched by its id, so gain ends at 5.
    EXPECT_FLOAT_EQ (spy.gain->get(), 5.0f);
}
} // namespace wrapper_test
