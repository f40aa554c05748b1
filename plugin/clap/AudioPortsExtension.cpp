#include "plugin/clap/AudioPortsExtension.h"

#include "plugin/clap/BoundedCopy.h"
#include "plugin/clap/ClapPlugin.h"

namespace qclap
{
namespace
{
// The ports the wrapper renders: main input and sidechain in, main output out.
uint32_t portLimit (bool isInput)
{
    return isInput ? 2u : 1u;
}

uint32_t CLAP_ABI count (const clap_plugin_t* plugin, bool isInput)
{
    const auto buses = static_cast<uint32_t> (ClapPlugin::from (plugin).getProcessor().getBusCount (isInput));
    return std::min (buses, portLimit (isInput));
}

const char* portTypeFor (int numChannels)
{
    if (numChannels == 1)
        return CLAP_PORT_MONO;

    return numChannels == 2 ? CLAP_PORT_STEREO : nullptr;
}

bool CLAP_ABI get (const clap_plugin_t* plugin, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    auto& processor = ClapPlugin::from (plugin).getProcessor();

    if (info == nullptr || index >= count (plugin, isInput))
        return false;

    auto* bus = processor.getBus (isInput, static_cast<int> (index));

    if (bus == nullptr)
        return false;

    // A disabled bus is offered with its default layout: the host may still connect it, and
    // the wrapper fills whatever the host does not give.
    const auto numChannels = bus->isEnabled() ? bus->getNumberOfChannels() : bus->getDefaultLayout().size();
    const bool isMain = index == 0;

    *info = {};
    info->id = index;
    copyBounded (info->name, sizeof (info->name), bus->getName().toRawUTF8());
    info->flags = isMain ? uint32_t{ CLAP_AUDIO_PORT_IS_MAIN } : 0u;
    info->channel_count = static_cast<uint32_t> (numChannels);
    info->port_type = portTypeFor (numChannels);
    info->in_place_pair = isMain ? 0u : CLAP_INVALID_ID;
    return true;
}

const clap_plugin_audio_ports_t vtable{ count, get };
} // namespace

const clap_plugin_audio_ports_t* getAudioPortsVtable() noexcept
{
    return &vtable;
}
} // namespace qclap
