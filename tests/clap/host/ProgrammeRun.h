#pragma once

#include "PluginInstance.h"
#include "tests/support/BadBlockProgramme.h"

#include <vector>

namespace clap_test
{
struct ProgrammeOutput
{
    std::vector<float> left, right;
    int latency = -1; // as the plug-in reported it at the end
};

/** Activates the instance, runs the bad-block programme through it block by block on its
    audio thread (both sidechain channels alike, the given events in the first block), and
    deactivates it again.
*/
ProgrammeOutput runProgramme (PluginInstance& instance, const BadBlockProgramme& programme, EventList& firstEvents);
} // namespace clap_test
