/*
 * Checks the plugin's port layout through the audio-ports and note-ports extensions: two stereo
 * inputs (a main one and a non-main "Sidechain") and one main stereo output, where only the main
 * input is paired in place with the output. Also checks one note input that accepts CLAP and MIDI
 * dialects and prefers MIDI, with no note outputs. Indices one past the end are refused.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

namespace clap_test
{
class Ports : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (instance.isInitialised()); }

    // A failed get records a non-fatal failure, and the helper still returns a zeroed info.
    clap_audio_port_info_t audioPort (uint32_t index, bool isInput)
    {
        clap_audio_port_info_t info{};
        EXPECT_TRUE (instance.audioPorts->get (instance.get(), index, isInput, &info));
        return info;
    }

    TestHost host;
    PluginInstance instance{ host };
};

TEST_F (Ports, MainStereoPairAndASidechainInput)
{
    ASSERT_EQ (instance.audioPorts->count (instance.get(), true), 2u);
    ASSERT_EQ (instance.audioPorts->count (instance.get(), false), 1u);

    const auto mainIn = audioPort (0, true);
    EXPECT_STREQ (mainIn.name, "Input");
    EXPECT_NE (mainIn.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
    EXPECT_EQ (mainIn.channel_count, 2u);
    EXPECT_STREQ (mainIn.port_type, CLAP_PORT_STEREO);

    const auto sidechain = audioPort (1, true);
    EXPECT_STREQ (sidechain.name, "Sidechain");
    EXPECT_EQ (sidechain.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
    EXPECT_EQ (sidechain.channel_count, 2u);
    EXPECT_NE (sidechain.id, mainIn.id);
    // Only the main input has an in-place partner; the sidechain must report none.
    EXPECT_EQ (sidechain.in_place_pair, CLAP_INVALID_ID);

    const auto mainOut = audioPort (0, false);
    EXPECT_STREQ (mainOut.name, "Output");
    EXPECT_NE (mainOut.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
    EXPECT_EQ (mainOut.channel_count, 2u);
    EXPECT_EQ (mainIn.in_place_pair, mainOut.id);

    clap_audio_port_info_t beyond{};
    // Input index 2 and output index 1 are each one past the last valid port.
    EXPECT_FALSE (instance.audioPorts->get (instance.get(), 2, true, &beyond));
    EXPECT_FALSE (instance.audioPorts->get (instance.get(), 1, false, &beyond));
}

TEST_F (Ports, OneNoteInputTakingClapNotesAndMidi)
{
    ASSERT_EQ (instance.notePorts->count (instance.get(), true), 1u);
    EXPECT_EQ (instance.notePorts->count (instance.get(), false), 0u);

    clap_note_port_info_t info{};
    ASSERT_TRUE (instance.notePorts->get (instance.get(), 0, true, &info));
    EXPECT_NE (info.supported_dialects & CLAP_NOTE_DIALECT_CLAP, 0u);
    EXPECT_NE (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI, 0u);
    EXPECT_EQ (info.preferred_dialect, static_cast<uint32_t> (CLAP_NOTE_DIALECT_MIDI));
    EXPECT_GT (std::string (info.name).size(), 0u);
    // Index 1 is past the single note input.
    EXPECT_FALSE (instance.notePorts->get (instance.get(), 1, true, &info));
}
} // namespace clap_test
