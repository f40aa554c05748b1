#pragma once

#include <clap/ext/latency.h>

namespace qclap
{
/** The latency extension: the processor's latency in samples. */
const clap_plugin_latency_t* getLatencyVtable() noexcept;
} // namespace qclap
