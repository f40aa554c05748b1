/*
 * Sends a spiked 128-point curve through the note input port in a single block, either as raw MIDI
 * or as CLAP note events, and checks that the ducking curve in the saved state becomes the
 * expected text.
 */
#include "MidiTransfer.h"
#include "PluginInstance.h"
#include "StateText.h"

#include <gtest/gtest.h>

namespace clap_test
{
class MidiCurveTransfer : public ::testing::TestWithParam<bool>
{
};

TEST_P (MidiCurveTransfer, ReplacesTheDuckingCurveThroughTheNotePort)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    ASSERT_TRUE (instance.activate (48000.0, 512));

    // All 259 messages in one block, one per sample.
    EventList events;
    addCurveTransfer (events, spikeValues(), GetParam());
    AudioBlock block (512);
    OutputEvents out;
    ASSERT_EQ (instance.process (block, events, out), CLAP_PROCESS_CONTINUE);

    // The processor installs the curve from its timer, on the host's main thread.
    std::string curve;
    // Waits at most 2 s; its result is not checked, so that the EXPECT_EQ below reports the last
    // curve text read.
    host.runMainLoopUntil ([&]
                           {
                               const auto saved = instance.saveState (4096);
                               curve = saved ? attributeInState (*saved, "b0s0") : std::string();
                               return curve == spikeCurveText(); },
                           std::chrono::seconds (2));
    EXPECT_EQ (curve, spikeCurveText());
}

// false sends raw MIDI note-on bytes and true sends CLAP note-on events, each named for the
// dialect.
INSTANTIATE_TEST_SUITE_P (Dialects, MidiCurveTransfer, ::testing::Values (false, true),
                          [] (const auto& info)
                          { return info.param ? "ClapNotes" : "RawMidi"; });
} // namespace clap_test
