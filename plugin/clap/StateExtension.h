#pragma once

#include <clap/ext/state.h>

namespace qclap
{
/** The state extension: the processor's own state block (getStateInformation and
    setStateInformation), written and read whole through the host's streams. */
const clap_plugin_state_t* getStateVtable() noexcept;
} // namespace qclap
