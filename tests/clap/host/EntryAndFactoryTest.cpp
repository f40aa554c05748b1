/*
 * Checks the CLAP entry point and the plugin factory of the module that LoadedModule::get()
 * provides. The entry must be version-compatible and hand out the plugin factory only. The factory
 * must describe exactly one plugin with the expected identity and feature set, and must return
 * null for an unknown or null id. An initialised instance must offer the listed extensions and
 * answer null for two others.
 */
#include "PluginInstance.h"

#include "plugin/clap/PosixFdSupport.h"

#include <clap/ext/timer-support.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace clap_test
{
namespace
{
// Dereferences descriptor 0 without a check; FactoryHoldsExactlyOnePlugin is the test that asserts
// it exists.
const clap_plugin_descriptor_t& onlyDescriptor()
{
    const auto* factory = LoadedModule::get().factory();
    return *factory->get_plugin_descriptor (factory, 0);
}
} // namespace

TEST (EntryAndFactory, EntryIsCompatibleAndGivesOnlyThePluginFactory)
{
    const auto* entry = LoadedModule::get().entry();
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (entry->clap_version));
    EXPECT_NE (entry->get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);
    // A factory id the module does not provide and an empty id must both give null.
    EXPECT_EQ (entry->get_factory ("clap.preset-discovery-factory"), nullptr);
    EXPECT_EQ (entry->get_factory (""), nullptr);
}

TEST (EntryAndFactory, FactoryHoldsExactlyOnePlugin)
{
    const auto* factory = LoadedModule::get().factory();
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->get_plugin_count (factory), 1u);
    EXPECT_NE (factory->get_plugin_descriptor (factory, 0), nullptr);
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);
}

TEST (EntryAndFactory, DescriptorNamesTheProduct)
{
    const auto& descriptor = onlyDescriptor();
    EXPECT_TRUE (clap_version_is_compatible (descriptor.clap_version));
    EXPECT_STREQ (descriptor.id, "com.quorpsoftware.sidechain");
    EXPECT_STREQ (descriptor.name, "Quorp Sidechain");
    EXPECT_STREQ (descriptor.vendor, "Quorp Software Company");
    EXPECT_STREQ (descriptor.version, "1.0.3");

    std::set<std::string> features;

    // The feature list ends at a null pointer, and a null list gives an empty set. The set makes
    // the comparison ignore order and duplicates.
    for (auto** feature = descriptor.features; feature != nullptr && *feature != nullptr; ++feature)
        features.insert (*feature);

    EXPECT_EQ (features, (std::set<std::string>{ "audio-effect", "compressor" }));
}

TEST (EntryAndFactory, RefusesAnUnknownPluginId)
{
    TestHost host;
    const auto* factory = LoadedModule::get().factory();
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "com.quorpsoftware.other"), nullptr);
    // A null id must be refused as well as an unknown one.
    EXPECT_EQ (factory->create_plugin (factory, host.get(), nullptr), nullptr);
}

TEST (EntryAndFactory, InitialisedInstanceOffersItsExtensions)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());

    const auto* plugin = instance.get();

    for (const auto* id : { CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_LATENCY, CLAP_EXT_AUDIO_PORTS, CLAP_EXT_NOTE_PORTS,
                            CLAP_EXT_GUI, CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT })
        EXPECT_NE (plugin->get_extension (plugin, id), nullptr) << id;

    // Two extension ids that must stay unanswered.
    EXPECT_EQ (plugin->get_extension (plugin, "clap.audio-ports-config"), nullptr);
    EXPECT_EQ (plugin->get_extension (plugin, "clap.render"), nullptr);
}
} // namespace clap_test
