#pragma once

#include <clap/plugin-factory.h>

namespace qclap
{
/** The plug-in factory: one plug-in, created for a host on its main thread. */
const clap_plugin_factory_t* getPluginFactory() noexcept;
} // namespace qclap
