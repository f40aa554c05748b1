#include "plugin/clap/PluginDescriptor.h"

namespace qclap
{
namespace
{
// Name, maker and version come from the shared code's build settings, so the three
// deliverables always agree on them.
const char* features[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_COMPRESSOR, nullptr };

const clap_plugin_descriptor_t descriptor{
    CLAP_VERSION_INIT,
    "com.quorpsoftware.sidechain",
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    "",
    "",
    "",
    JucePlugin_VersionString,
    "curve ducker  /  ring mod",
    features,
};
} // namespace

const clap_plugin_descriptor_t& getPluginDescriptor() noexcept
{
    return descriptor;
}
} // namespace qclap
