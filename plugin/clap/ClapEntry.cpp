#include "plugin/clap/PluginFactory.h"

#include <clap/entry.h>

#include <cstring>

namespace
{
bool CLAP_ABI entryInit (const char*)
{
    // JUCE starts with the first plug-in instance, on the host's main thread.
    return true;
}

void CLAP_ABI entryDeinit()
{
}

const void* CLAP_ABI entryGetFactory (const char* factoryId)
{
    if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return qclap::getPluginFactory();

    return nullptr;
}
} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    CLAP_VERSION_INIT,
    entryInit,
    entryDeinit,
    entryGetFactory,
};
