/*
 * Describes note ports to the host: one input port, taking CLAP note events and MIDI, when the
 * processor accepts MIDI; none otherwise, and never an output port.
 */
#include "plugin/clap/NotePortsExtension.h"

#include "plugin/clap/BoundedCopy.h"
#include "plugin/clap/ClapPlugin.h"

namespace qclap
{
namespace
{
uint32_t CLAP_ABI count (const clap_plugin_t* plugin, bool isInput)
{
    return isInput && ClapPlugin::from (plugin).getProcessor().acceptsMidi() ? 1u : 0u;
}

bool CLAP_ABI get (const clap_plugin_t* plugin, uint32_t index, bool isInput, clap_note_port_info_t* info)
{
    // count is 0 or 1, so only index 0 of an input port on a MIDI-accepting processor passes.
    if (info == nullptr || index >= count (plugin, isInput))
        return false;

    *info = {};
    info->id = 0;
    info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
    info->preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
    copyBounded (info->name, sizeof (info->name), "MIDI In");
    return true;
}

const clap_plugin_note_ports_t vtable{ count, get };
} // namespace

const clap_plugin_note_ports_t* getNotePortsVtable() noexcept
{
    return &vtable;
}
} // namespace qclap
