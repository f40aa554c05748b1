/*
 * Saves the processor's state block whole to the host's stream and loads it back from one, reading
 * at most largestState bytes before handing it to restoreState. Both refuse a null stream and any
 * call that enterMainThreadCall turns away.
 */
#include "plugin/clap/StateExtension.h"

#include "plugin/clap/CallGuard.h"
#include "plugin/clap/ClapPlugin.h"
#include "plugin/clap/StateStreams.h"

#include <limits>

namespace qclap
{
namespace
{
// The processor takes its state size as an int.
constexpr size_t largestState = static_cast<size_t> (std::numeric_limits<int>::max());

bool CLAP_ABI save (const clap_plugin_t* plugin, const clap_ostream_t* stream)
{
    auto& instance = ClapPlugin::from (plugin);

    if (stream == nullptr || !instance.enterMainThreadCall())
        return false;

    return guarded (false, [&]
                    {
                        juce::MemoryBlock block;
                        instance.getProcessor().getStateInformation (block);
                        // An empty state counts as a failed save.
                        return block.getSize() > 0 && writeAll (*stream, block.getData(), block.getSize()); });
}

bool CLAP_ABI load (const clap_plugin_t* plugin, const clap_istream_t* stream)
{
    auto& instance = ClapPlugin::from (plugin);

    if (stream == nullptr || !instance.enterMainThreadCall())
        return false;

    juce::MemoryBlock block;

    // A read error, an oversized stream or an empty one fails, leaving the state untouched.
    if (!readAll (*stream, block, largestState) || block.getSize() == 0)
        return false;

    instance.restoreState (block);
    return true;
}

const clap_plugin_state_t vtable{ save, load };
} // namespace

const clap_plugin_state_t* getStateVtable() noexcept
{
    return &vtable;
}
} // namespace qclap
