/*
 * Tests qclap::toMidiMessage and qclap::isNoteInputEvent. note and midi build CLAP core events
 * with time 0. converted turns an event into the bytes of the MIDI message it becomes, and an
 * empty vector means no message. Tables cover note-on, note-off, choke and expression events and
 * raw three-byte MIDI. A separate test checks that every MIDI velocity round-trips through the
 * CLAP 0-to-1 scale.
 */
#include "plugin/clap/MidiEventConversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrapper_test
{
namespace
{
clap_event_note_t note (uint16_t type, int16_t channel, int16_t key, double velocity, int16_t port = 0)
{
    clap_event_note_t event{};
    event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
    // A note_id of -1 is a note not tied to a note id.
    event.note_id = -1;
    event.port_index = port;
    event.channel = channel;
    event.key = key;
    event.velocity = velocity;
    return event;
}

clap_event_midi_t midi (uint8_t b0, uint8_t b1, uint8_t b2)
{
    clap_event_midi_t event{};
    event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    event.data[0] = b0;
    event.data[1] = b1;
    event.data[2] = b2;
    return event;
}

std::vector<uint8_t> converted (const clap_event_header_t& event)
{
    const auto message = qclap::toMidiMessage (event);
    // A message of size 0 yields an empty vector.
    return { message.bytes, message.bytes + message.size };
}
} // namespace

struct NoteCase
{
    const char* what;
    uint16_t type;
    int16_t channel;
    int16_t key;
    double velocity;
    int16_t port;
    std::vector<uint8_t> expected;
};

class NoteConversion : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P (NoteConversion, BecomesTheMidiMessage)
{
    const auto& c = GetParam();
    const auto event = note (c.type, c.channel, c.key, c.velocity, c.port);
    EXPECT_EQ (converted (event.header), c.expected) << c.what;
}

// The status is 0x90 or 0x80 ORed with the channel, so channel 15 gives 0x9f. Velocity scales by
// 127 and rounds: 0.5 gives 64, 0.25 gives 32. A note-on is raised to at least 1, since velocity 0
// would mean note-off. Only ports 0 and -1 pass, and a note-on without a channel or key is
// dropped. A note-off for every channel uses channel 0. A note-off for every key becomes
// controller 123, All Notes Off.
INSTANTIATE_TEST_SUITE_P (
    Table, NoteConversion,
    ::testing::Values (NoteCase{ "note-on, full velocity", CLAP_EVENT_NOTE_ON, 0, 60, 1.0, 0, { 0x90, 60, 127 } },
                       NoteCase{ "note-on on channel 16", CLAP_EVENT_NOTE_ON, 15, 127, 0.5, 0, { 0x9f, 127, 64 } },
                       NoteCase{ "a note-on never has velocity 0", CLAP_EVENT_NOTE_ON, 3, 10, 0.0, 0, { 0x93, 10, 1 } },
                       NoteCase{ "note-on on any port", CLAP_EVENT_NOTE_ON, 0, 1, 0.5, -1, { 0x90, 1, 64 } },
                       NoteCase{ "note-on on another port", CLAP_EVENT_NOTE_ON, 0, 1, 0.5, 1, {} },
                       NoteCase{ "note-on without a channel", CLAP_EVENT_NOTE_ON, -1, 60, 0.5, 0, {} },
                       NoteCase{ "note-on without a key", CLAP_EVENT_NOTE_ON, 0, -1, 0.5, 0, {} },
                       NoteCase{ "note-off", CLAP_EVENT_NOTE_OFF, 4, 64, 0.25, 0, { 0x84, 64, 32 } },
                       NoteCase{ "note-off on every channel", CLAP_EVENT_NOTE_OFF, -1, 64, 0.0, 0, { 0x80, 64, 0 } },
                       NoteCase{ "note-off of every key", CLAP_EVENT_NOTE_OFF, 2, -1, 0.0, 0, { 0xb2, 123, 0 } },
                       NoteCase{ "choke", CLAP_EVENT_NOTE_CHOKE, 1, 30, 0.0, 0, { 0x81, 30, 0 } },
                       NoteCase{ "expression is not a note", CLAP_EVENT_NOTE_EXPRESSION, 0, 60, 0.0, 0, {} }));

TEST (NoteVelocity, EveryMidiVelocitySurvivesTheClapScale)
{
    // The curve transfer over MIDI channels 14 to 16 depends on exact velocities.
    for (int velocity = 1; velocity <= 127; ++velocity)
    {
        // Channel index 13 is MIDI channel 14, status 0x9d. Velocity n/127 must convert back to
        // exactly n.
        const auto event = note (CLAP_EVENT_NOTE_ON, 13, 5, velocity / 127.0);
        EXPECT_EQ (converted (event.header), (std::vector<uint8_t>{ 0x9d, 5, static_cast<uint8_t> (velocity) }));
    }
}

struct MidiCase
{
    const char* what;
    uint8_t bytes[3];
    std::vector<uint8_t> expected;
};

class RawMidiConversion : public ::testing::TestWithParam<MidiCase>
{
};

TEST_P (RawMidiConversion, KeepsTheBytesItsStatusImplies)
{
    const auto& c = GetParam();
    const auto event = midi (c.bytes[0], c.bytes[1], c.bytes[2]);
    EXPECT_EQ (converted (event.header), c.expected) << c.what;
}

// Each status keeps only the byte count it implies: two for program change and channel pressure,
// one for clock, three for song position. A sysex start and a byte below 0x80 give no message.
// Data bytes are masked to 7 bits, so 0xff becomes 0x7f.
INSTANTIATE_TEST_SUITE_P (
    Table, RawMidiConversion,
    ::testing::Values (MidiCase{ "note-on", { 0x9e, 3, 100 }, { 0x9e, 3, 100 } },
                       MidiCase{ "note-on, velocity 0", { 0x91, 3, 0 }, { 0x91, 3, 0 } },
                       MidiCase{ "all sound off", { 0xb4, 120, 0 }, { 0xb4, 120, 0 } },
                       MidiCase{ "program change", { 0xc2, 7, 55 }, { 0xc2, 7 } },
                       MidiCase{ "channel pressure", { 0xd0, 90, 1 }, { 0xd0, 90 } },
                       MidiCase{ "pitch bend", { 0xe5, 0, 64 }, { 0xe5, 0, 64 } },
                       MidiCase{ "clock", { 0xf8, 0, 0 }, { 0xf8 } },
                       MidiCase{ "song position", { 0xf2, 1, 2 }, { 0xf2, 1, 2 } },
                       MidiCase{ "a sysex start does not fit", { 0xf0, 1, 2 }, {} },
                       MidiCase{ "running status is not a message", { 0x40, 1, 2 }, {} },
                       MidiCase{ "data bytes lose their top bit", { 0x90, 0xff, 0x80 }, { 0x90, 0x7f, 0x00 } }));

TEST (EventFilter, OnlyCoreNoteAndMidiEventsOfSufficientSize)
{
    auto event = note (CLAP_EVENT_NOTE_ON, 0, 60, 1.0);
    EXPECT_TRUE (qclap::isNoteInputEvent (event.header));

    // An event outside the core event space is refused.
    event.header.space_id = 7;
    EXPECT_FALSE (qclap::isNoteInputEvent (event.header));

    auto shortEvent = note (CLAP_EVENT_NOTE_ON, 0, 60, 1.0);
    // A header whose size is smaller than a full note event is refused.
    shortEvent.header.size = sizeof (clap_event_header_t);
    EXPECT_FALSE (qclap::isNoteInputEvent (shortEvent.header));
}
} // namespace wrapper_test
