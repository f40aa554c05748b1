#pragma once

#include <clap/plugin.h>

namespace qclap
{
/** The one plug-in of this module. */
const clap_plugin_descriptor_t& getPluginDescriptor() noexcept;
} // namespace qclap
