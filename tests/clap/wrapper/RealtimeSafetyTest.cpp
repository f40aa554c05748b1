/*
 * Tests that the CLAP process call, and a flush while active, allocate nothing and produce finite,
 * non-subnormal output. The fixture activates the plugin at 48 kHz for blocks of 1 to 512 frames
 * and calls start_processing and stop_processing on the AudioThread helper. signalBlock builds
 * input that runs on from the running steadyTime. fillEvents spreads notes, MIDI and parameter
 * values over a block. processCounted runs one process call on the audio thread inside an
 * AllocationCounter, then advances steadyTime. The order matters: build the block first, then
 * count.
 */
#include "AllocationCounter.h"
#include "HostEvents.h"
#include "InProcessPlugin.h"

#include <clap/ext/params.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace wrapper_test
{
using clap_test::AudioBlock;
using clap_test::EventList;
using clap_test::OutputEvents;

/** The audio path through the CLAP process call, after activation: no allocation for any
    block size, with notes, MIDI, parameter automation (a latency change included), the
    editor's queued changes, a MIDI curve transfer and the curve publication it causes; and
    no NaN, infinity or subnormal in the output for finite input. */
class RealtimeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isInitialised());
        params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        ASSERT_TRUE (plugin.get()->activate (plugin.get(), 48000.0, 1, 512));
        // CLAP requires start_processing and stop_processing to be called on the audio thread.
        audio.run ([this]
                   { plugin.get()->start_processing (plugin.get()); });
    }

    void TearDown() override
    {
        audio.run ([this]
                   { plugin.get()->stop_processing (plugin.get()); });
        plugin.get()->deactivate (plugin.get());
    }

    clap_id idOf (const juce::String& parameterId)
    {
        auto& parameter = plugin.parameter (parameterId);
        return plugin.wrapper().getParams().getTable().at (static_cast<uint32_t> (parameter.getParameterIndex()))->id;
    }

    void fillEvents (EventList& events, uint32_t frames, int round)
    {
        // Offsets use integer eighths of the block: for 7 frames, at(1) is 0 and at(7) is 6; for 1
        // frame every event lands at 0.
        const auto at = [frames] (uint32_t fraction)
        { return frames * fraction / 8; };
        events.noteOn (at (1), 0, 60, 0.9);
        // A MIDI note-off for key 60, then All Notes Off on channel 5 at the same offset.
        events.midi (at (2), 0x80, 60, 0);
        events.midi (at (2), 0xb4, 123, 0);
        // lookahead alternates each round between 6.0 and 2.8, outGain falls by 3 per round, and
        // multiband toggles.
        events.paramValue (at (3), idOf ("lookahead"), round % 2 == 0 ? 6.0 : 2.8);
        events.paramValue (at (4), idOf ("outGain"), -3.0 * round);
        events.paramValue (at (5), idOf ("multiband"), round % 2);
        events.paramValue (at (6), idOf ("ringOn"), 1.0);
        events.paramValue (at (7), idOf ("source"), 3.0);
    }

    int processCounted (AudioBlock& block, EventList& events, OutputEvents& out)
    {
        // The block's steady time is the running sample count, so successive blocks are
        // contiguous.
        auto process = block.makeProcess (events.get(), out.get(), nullptr, steadyTime);
        steadyTime += block.frames();
        // If the lambda never runs, -1 keeps the total from reading as zero.
        int allocations = -1;

        audio.run ([&]
                   {
                       AllocationCounter counter;
                       plugin.get()->process (plugin.get(), &process);
                       allocations = counter.count(); });
        return allocations;
    }

    // ASSERT_TRUE inside a helper stops only this helper, at the first bad sample.
    static void expectCleanOutput (const AudioBlock& block)
    {
        for (const auto& channel : block.out)
            for (const auto sample : channel)
                ASSERT_TRUE (std::isfinite (sample) && std::fpclassify (sample) != FP_SUBNORMAL) << sample;
    }

    AudioBlock signalBlock (uint32_t frames)
    {
        AudioBlock block (frames);

        for (uint32_t i = 0; i < frames; ++i)
        {
            // The phase comes from steadyTime, so the 440 Hz sine continues across blocks of any
            // size.
            const auto phase = 2.0 * std::numbers::pi * static_cast<double> (steadyTime + i) / 48000.0;
            block.mainIn[0][i] = block.mainIn[1][i] = 0.5f * static_cast<float> (std::sin (440.0 * phase));
            // The sidechain is 0.9 for the first 200 samples of every 12000 and 0 elsewhere.
            block.sidechain[0][i] = block.sidechain[1][i] = (steadyTime + i) % 12000 < 200 ? 0.9f : 0.0f;
        }

        return block;
    }

    clap_test::TestHost host;
    InProcessPlugin plugin{ host };
    clap_test::AudioThread audio{ host };
    const clap_plugin_params_t* params = nullptr;
    int64_t steadyTime = 0;
};

TEST_F (RealtimeSafety, ProcessAllocatesNothingWhateverTheBlock)
{
    int round = 0;
    int allocations = 0;

    // The sizes include 1, 7 and 333, none a power of two, and none above the 512 frames given to
    // activate.
    for (const uint32_t frames : { 512u, 512u, 64u, 1u, 333u, 512u, 7u, 512u })
    {
        // An edit from the editor, queued on the main thread and sent by this process call.
        auto& mix = plugin.parameter ("mix");
        mix.beginChangeGesture();
        mix.setValueNotifyingHost (0.5f + 0.05f * static_cast<float> (round % 5));
        mix.endChangeGesture();

        auto block = signalBlock (frames);
        EventList events;
        fillEvents (events, frames, round++);
        OutputEvents out;
        allocations += processCounted (block, events, out);
        expectCleanOutput (block);
        // The only output is the mix gesture queued above: begin, value and end.
        EXPECT_EQ (out.size(), 3u);
    }

    EXPECT_EQ (allocations, 0);
}

TEST_F (RealtimeSafety, ACurveTransferAndItsPublicationAllocateNothingOnTheAudioThread)
{
    EventList transfer;
    // Channel-14 note-ons at offsets 0 and 300 surround 128 pairs of note-ons on channels 15 and
    // 16, one event per frame offset, all within a 512-frame block.
    transfer.midi (0, 0x9d, 0, 1);

    for (int n = 0; n < 128; ++n)
    {
        transfer.midi (static_cast<uint32_t> (1 + 2 * n), 0x9e, static_cast<uint8_t> (n), static_cast<uint8_t> (n % 100 + 1));
        transfer.midi (static_cast<uint32_t> (2 + 2 * n), 0x9f, static_cast<uint8_t> (n), 1);
    }

    transfer.midi (300, 0x9d, 1, 1);

    auto block = signalBlock (512);
    OutputEvents out;
    EXPECT_EQ (processCounted (block, transfer, out), 0);

    // The processor installs the curve on the main thread; the next blocks read the new table.
    host.runMainLoop (std::chrono::milliseconds (150));

    for (int i = 0; i < 4; ++i)
    {
        auto next = signalBlock (512);
        EventList events;
        fillEvents (events, 512, i);
        // These blocks run after the main loop has installed the new curve, and they too must not
        // allocate.
        EXPECT_EQ (processCounted (next, events, out), 0);
        expectCleanOutput (next);
    }
}

TEST_F (RealtimeSafety, FlushWhileActiveAllocatesNothing)
{
    EventList events;
    events.paramValue (0, idOf ("depth0"), 20.0);
    events.paramValue (0, idOf ("lenSync"), 9.0);
    OutputEvents out;
    const auto* in = events.get();
    int allocations = -1;

    audio.run ([&]
               {
                   AllocationCounter counter;
                   // CLAP lets flush run on the audio thread while the plugin is active, so it is
                   // counted there.
                   params->flush (plugin.get(), in, out.get());
                   allocations = counter.count(); });

    EXPECT_EQ (allocations, 0);
}
} // namespace wrapper_test
