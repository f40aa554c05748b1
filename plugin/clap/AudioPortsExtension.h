#pragma once

#include <clap/ext/audio-ports.h>

namespace qclap
{
/** The audio-ports extension: the processor's buses as ports. Input 0 is the main input,
    input 1 the sidechain (not main), output 0 the main output; each port has the channel
    count of its bus in the processor's current layout. Port ids are the bus indices. */
const clap_plugin_audio_ports_t* getAudioPortsVtable() noexcept;
} // namespace qclap
