/*
 * Reports the processor's latency in samples to the host through the latency vtable.
 */
#include "plugin/clap/LatencyExtension.h"

#include "plugin/clap/ClapPlugin.h"

#include <algorithm>

namespace qclap
{
namespace
{
uint32_t CLAP_ABI get (const clap_plugin_t* plugin)
{
    // A negative latency is reported as 0 instead of wrapping to a huge unsigned value.
    return static_cast<uint32_t> (std::max (0, ClapPlugin::from (plugin).getProcessor().getLatencySamples()));
}

const clap_plugin_latency_t vtable{ get };
} // namespace

const clap_plugin_latency_t* getLatencyVtable() noexcept
{
    return &vtable;
}
} // namespace qclap
