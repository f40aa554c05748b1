/*
 * Exposes the CLAP factory for the single plug-in: one descriptor at index 0, and creation of a
 * ClapPlugin for a host whose CLAP version is compatible and which asks for exactly this
 * descriptor's id.
 */
#include "plugin/clap/PluginFactory.h"

#include "plugin/clap/ClapPlugin.h"
#include "plugin/clap/PluginDescriptor.h"

#include <cstring>
#include <new>

namespace qclap
{
namespace
{
uint32_t CLAP_ABI getPluginCount (const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* CLAP_ABI getPluginDescriptor (const clap_plugin_factory_t*, uint32_t index)
{
    return index == 0 ? &qclap::getPluginDescriptor() : nullptr;
}

const clap_plugin_t* CLAP_ABI createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
{
    const auto& descriptor = qclap::getPluginDescriptor();

    // Any other id, a null host or id, or an incompatible CLAP version yields null, so the host
    // sees creation fail.
    if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0
        || !clap_version_is_compatible (host->clap_version))
        return nullptr;

    // The processor is made in init: a plug-in may not call its host before that.
    auto* plugin = new (std::nothrow) ClapPlugin (host, &descriptor);
    return plugin != nullptr ? plugin->getClapPlugin() : nullptr;
}

const clap_plugin_factory_t factory{ getPluginCount, getPluginDescriptor, createPlugin };
} // namespace

const clap_plugin_factory_t* getPluginFactory() noexcept
{
    return &factory;
}
} // namespace qclap
