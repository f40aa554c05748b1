/*
 * Creates the real plugin through the clap_entry linked into the test program, using the factory's
 * first descriptor, and then calls init. The plugin is registered with the TestHost before init
 * and is destroyed in the destructor. Accessors reach the qclap::ClapPlugin and the JUCE processor
 * behind the clap_plugin_t, the plugin's extensions, and parameters by id.
 */
#pragma once

#include "TestHost.h"
#include "plugin/clap/ClapPlugin.h"

#include <clap/entry.h>
#include <clap/plugin-factory.h>

namespace wrapper_test
{
/** The real plug-in, made through the clap_entry linked into this test program, so that a
    test can reach the processor behind it. */
class InProcessPlugin
{
public:
    explicit InProcessPlugin (clap_test::TestHost& hostToUse)
        : host (hostToUse)
    {
        const auto* factory = static_cast<const clap_plugin_factory_t*> (clap_entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
        plugin = factory->create_plugin (factory, host.get(), factory->get_plugin_descriptor (factory, 0)->id);
        // The host is given the plugin before init is called.
        host.setPlugin (plugin);
        // initialised is false if creation failed or init refused. A created plugin is still
        // destroyed in the destructor.
        initialised = plugin != nullptr && plugin->init (plugin);
    }

    ~InProcessPlugin()
    {
        if (plugin == nullptr)
            return;

        // The plugin is destroyed before the host's pointer to it is cleared.
        plugin->destroy (plugin);
        host.setPlugin (nullptr);
    }

    bool isInitialised() const noexcept { return initialised; }
    const clap_plugin_t* get() const noexcept { return plugin; }
    // Needs a created plugin; it recovers the wrapper object behind the clap_plugin_t.
    qclap::ClapPlugin& wrapper() const { return qclap::ClapPlugin::from (plugin); }
    juce::AudioProcessor& processor() const { return wrapper().getProcessor(); }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    // Searches only the ranged parameters, by parameter id. An unknown id throws
    // std::runtime_error, which gtest reports as a failure of the calling test.
    juce::RangedAudioParameter& parameter (const juce::String& id) const
    {
        for (auto* p : processor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
                return *ranged;

        throw std::runtime_error ("no parameter " + id.toStdString());
    }

private:
    clap_test::TestHost& host;
    const clap_plugin_t* plugin = nullptr;
    bool initialised = false;
};
} // namespace wrapper_test
