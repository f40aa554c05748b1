/*
 * Turns CLAP note and raw MIDI events into short MIDI messages. An event must first pass
 * isNoteInputEvent: core event space, a known type, a large enough size, and port 0 or -1. Note
 * events then go through fromNote and MIDI events through fromMidi. A size of 0 marks anything
 * that is dropped.
 */
#include "plugin/clap/MidiEventConversion.h"

#include <algorithm>
#include <cmath>

namespace qclap
{
namespace
{
constexpr uint8_t noteOffStatus = 0x80;
constexpr uint8_t noteOnStatus = 0x90;
constexpr uint8_t controllerStatus = 0xb0;
constexpr uint8_t allNotesOffController = 123;

bool isOurPort (int portIndex) noexcept
{
    return portIndex == 0 || portIndex == -1;
}

uint8_t toMidiVelocity (double velocity, int lowest) noexcept
{
    // A non-finite velocity becomes 0. For example, 0.5 gives lround(63.5) = 64, and a note-on at
    // 0.0 is raised to 1 so it cannot read as a note-off.
    const auto scaled = std::isfinite (velocity) ? std::lround (std::clamp (velocity, 0.0, 1.0) * 127.0) : 0L;
    return static_cast<uint8_t> (std::max (static_cast<long> (lowest), scaled));
}

int midiLengthForStatus (uint8_t status) noexcept
{
    if (status < 0x80)
        return 0; // a running-status or broken message: nothing to pass on

    switch (status & 0xf0)
    {
        case 0xc0:
        case 0xd0:
            // Program change and channel pressure carry one data byte.
            return 2;
        case 0xf0:
            // System common and real-time: only the fixed-length ones fit in a MIDI event.
            if (status == 0xf1 || status == 0xf3)
                return 2;
            if (status == 0xf2)
                return 3;
            // 0xf6 and 0xf8..0xff are single bytes. 0xf0, 0xf4, 0xf5 and 0xf7 give 0 and are
            // dropped.
            return status >= 0xf6 && status != 0xf7 ? 1 : 0;
        default:
            // Note, polyphonic aftertouch, controller and pitch-bend messages carry two data
            // bytes.
            return 3;
    }
}

ShortMidiMessage fromNote (const clap_event_note_t& note, bool isNoteOn) noexcept
{
    ShortMidiMessage message;
    // A channel outside 0..15, such as -1, means every channel.
    const bool anyChannel = note.channel < 0 || note.channel > 15;
    const auto channel = static_cast<uint8_t> (anyChannel ? 0 : note.channel);

    if (note.key < 0 || note.key > 127)
    {
        // A note-on needs a key; a note-off for every key silences the channel.
        if (!isNoteOn)
            message = { { static_cast<uint8_t> (controllerStatus | channel), allNotesOffController, 0 }, 3 };

        return message;
    }

    // A note-on needs its channel; a note-off on every channel still releases one held note.
    if (anyChannel && isNoteOn)
        return message;

    const auto key = static_cast<uint8_t> (note.key);

    // Choke events arrive with isNoteOn false, so they become note-offs.
    if (isNoteOn)
        message = { { static_cast<uint8_t> (noteOnStatus | channel), key, toMidiVelocity (note.velocity, 1) }, 3 };
    else
        message = { { static_cast<uint8_t> (noteOffStatus | channel), key, toMidiVelocity (note.velocity, 0) }, 3 };

    return message;
}

ShortMidiMessage fromMidi (const clap_event_midi_t& midi) noexcept
{
    ShortMidiMessage message;
    message.size = midiLengthForStatus (midi.data[0]);

    for (int i = 0; i < message.size; ++i)
        message.bytes[i] = static_cast<uint8_t> (midi.data[i] & (i == 0 ? 0xff : 0x7f));

    return message;
}
} // namespace

bool isNoteInputEvent (const clap_event_header_t& event) noexcept
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return false;

    switch (event.type)
    {
        case CLAP_EVENT_NOTE_ON:
        case CLAP_EVENT_NOTE_OFF:
        case CLAP_EVENT_NOTE_CHOKE:
            // The size check comes before the cast, so a short event is never read as a full note
            // event.
            return event.size >= sizeof (clap_event_note_t)
                   && isOurPort (reinterpret_cast<const clap_event_note_t&> (event).port_index);
        case CLAP_EVENT_MIDI:
            return event.size >= sizeof (clap_event_midi_t)
                   && isOurPort (reinterpret_cast<const clap_event_midi_t&> (event).port_index);
        default:
            return false;
    }
}

ShortMidiMessage toMidiMessage (const clap_event_header_t& event) noexcept
{
    if (!isNoteInputEvent (event))
        return {};

    if (event.type == CLAP_EVENT_MIDI)
        return fromMidi (reinterpret_cast<const clap_event_midi_t&> (event));

    // Only NOTE_ON gives a note-on; NOTE_OFF and NOTE_CHOKE both give note-offs.
    return fromNote (reinterpret_cast<const clap_event_note_t&> (event), event.type == CLAP_EVENT_NOTE_ON);
}
} // namespace qclap
