#pragma once

#include <clap/ext/note-ports.h>

namespace qclap
{
/** The note-ports extension: one input port that takes CLAP note events and MIDI (MIDI
    preferred: the processor reads channels, velocities and controllers as MIDI), no output. */
const clap_plugin_note_ports_t* getNotePortsVtable() noexcept;
} // namespace qclap
