#pragma once

#include <clap/events.h>

#include <cstdint>

namespace qclap
{
/** A short MIDI message made from one host event. */
struct ShortMidiMessage
{
    uint8_t bytes[3]{};
    int size = 0; // 0 when the event carries nothing for the processor
};

/** Whether the event is one the note port takes (CLAP notes or MIDI), on port 0 or any port. */
bool isNoteInputEvent (const clap_event_header_t& event) noexcept;

/** The MIDI message for a note or MIDI event: a note-on or note-off on the event's channel
    (CLAP channel 0 is MIDI channel 1). A note-off or choke for every key becomes "all notes off"
    on its channel; one for every channel becomes a note-off on channel 1, which still releases
    one held note; a note-on needs both its channel and its key. A raw MIDI event passes through
    with the length its status byte implies (system exclusive does not fit and is dropped).
    Velocities are rounded to 1..127 for note-ons, so that a CLAP velocity v / 127 gives back
    the MIDI velocity v exactly. */
ShortMidiMessage toMidiMessage (const clap_event_header_t& event) noexcept;
} // namespace qclap
