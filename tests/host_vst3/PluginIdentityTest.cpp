/*
 * Checks what a host sees of the built plug-in: the scanned description, parameter names, default
 * texts, steps and automatability, bus names and layouts, layout negotiation, and the latency
 * after prepare at two sample rates. The description test runs without a fixture. The rest get a
 * freshly loaded instance through HostedPluginTest.
 */
#include "HostedPlugin.h"

TEST (HostedIdentity, DescriptionNamesTheProduct)
{
    // Scans the bundle without creating an instance; null means the scan found no class.
    const auto description = HostedPlugin::describe();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->name, "Quorp Sidechain");
    EXPECT_EQ (description->manufacturerName, "Quorp Software Company");
    EXPECT_EQ (description->version, "1.0.3");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_EQ (description->category, "Fx|Dynamics");
    EXPECT_FALSE (description->isInstrument);
}

// An empty subclass, so these tests get their own suite name.
class HostedParameters : public HostedPluginTest
{
};

struct ParameterExpectation
{
    // A position in the order of getParameters, not a parameter ID.
    int index;
    const char* name;
    const char* defaultText;
};

TEST_F (HostedParameters, HostSeesFortyOneParametersWithNamesAndDefaultTexts)
{
    // The hosted texts go through the host's normalised value, as a host would show them.
    const ParameterExpectation expected[] = {
        { 0, "Duck Depth", "100 %" },       { 1, "Ring On", "OFF" },           { 2, "Duck On", "ON" },
        { 3, "Trigger Source", "Sidechain" }, { 5, "Length Mode", "Med 200ms" }, { 6, "Length", "200 ms" },
        { 7, "Length Sync", "1/4" },        { 9, "Ring Carrier", "SC Rectified" }, { 12, "Ring Tone", "20.00 kHz" },
        { 14, "Sidechain Gain", "0.0 dB" }, { 16, "Threshold", "1.1 dB" },    { 21, "Low Crossover", "120 Hz" },
        { 22, "High Crossover", "3.00 kHz" }, { 23, "Low Ring Depth", "100 %" }, { 31, "High Duck Morph A>B", "0 %" },
        { 32, "Band Solo", "Off" },         { 33, "Lookahead", "2.80 ms" },    { 34, "Smooth", "1.25 ms" },
        { 37, "Output", "0.0 dB" },         { 39, "Bypass", "OFF" },           { 40, "Pre-Duck", "0.00 ms" },
    };

    const auto& parameters = plugin->getParameters();
    // The expected indices go up to 40, so at least 41 entries must exist before indexing. Indices
    // missing from the table are not checked here.
    ASSERT_GE (parameters.size(), 41);

    for (const auto& e : expected)
    {
        auto* p = parameters[e.index];
        EXPECT_EQ (p->getName (1024), juce::String (e.name)) << "index " << e.index;
        // The text of the default normalised value. For example, index 6, "Length", shows "200
        // ms".
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), juce::String (e.defaultText)) << e.name;
        EXPECT_TRUE (p->isAutomatable()) << e.name;
    }
}

TEST_F (HostedParameters, OnlyTheFortyOneAreAutomatable)
{
    // Past our 41, a VST3 plug-in that takes MIDI lists the framework's hidden MIDI controller
    // parameters, which are how VST3 hosts deliver controllers.
    int automatable = 0;
    // Counts over every listed parameter, including any past the first 41.
    for (auto* p : plugin->getParameters())
        if (p->isAutomatable())
            ++automatable;

    EXPECT_EQ (automatable, 41);
}

TEST_F (HostedParameters, ChoiceParametersAreSteppedWithTheirItemTexts)
{
    auto& source = parameter ("Trigger Source");
    // A choice parameter reports its step count. Normalised 0.0 and 1.0 give the first and last
    // item texts.
    EXPECT_EQ (source.getNumSteps(), 4);
    EXPECT_EQ (source.getText (1.0f, 1024), "SC + MIDI");

    auto& lengthSync = parameter ("Length Sync");
    EXPECT_EQ (lengthSync.getNumSteps(), 18);
    EXPECT_EQ (lengthSync.getText (0.0f, 1024), "1/1");
    EXPECT_EQ (lengthSync.getText (1.0f, 1024), "1/32T");
}

TEST_F (HostedParameters, TextsAtRangeEnds)
{
    EXPECT_EQ (parameter ("Sidechain Gain").getText (0.0f, 1024), "-24.0 dB");
    EXPECT_EQ (parameter ("Output").getText (1.0f, 1024), "24.0 dB");
    EXPECT_EQ (parameter ("Length").getText (1.0f, 1024), "4000 ms");
    EXPECT_EQ (parameter ("Ring Tone").getText (0.0f, 1024), "200 Hz");
    EXPECT_EQ (parameter ("Retrigger Hold").getText (0.0f, 1024), "5.00 ms");
}

TEST_F (HostedParameters, BypassIsTheHostBypassParameter)
{
    // The parameter JUCE hands the host as its bypass must be the one named "Bypass".
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (1024), "Bypass");
    EXPECT_EQ (bypass->getText (0.0f, 1024), "OFF");
    EXPECT_EQ (bypass->getText (1.0f, 1024), "ON");
}

class HostedBuses : public HostedPluginTest
{
};

TEST_F (HostedBuses, MainPairAndStereoSidechain)
{
    // Two input buses, main and sidechain, and one output bus.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 1), juce::AudioChannelSet::stereo());
    // The sidechain is enabled by default, so a default instance has four input channels.
    EXPECT_TRUE (plugin->getBus (true, 1)->isEnabled());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

namespace
{
using Set = juce::AudioChannelSet;

struct HostLayoutCase
{
    const char* label;
    Set main;
    Set mainOut;
    // Set::disabled() stands for a host running without a sidechain.
    Set sidechain;
    bool accepted;
};

class HostedLayouts : public HostedPluginTest,
                      public ::testing::WithParamInterface<HostLayoutCase>
{
};
} // namespace

TEST_P (HostedLayouts, HostNegotiatesLayouts)
{
    const auto& c = GetParam();
    // The buses are added in the plug-in's own order, main input then sidechain.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.main);
    layout.inputBuses.add (c.sidechain);
    layout.outputBuses.add (c.mainOut);
    // Only asks whether the layout would be accepted; the instance's current layout is left as it
    // was.
    EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted);
}

INSTANTIATE_TEST_SUITE_P (
    Layouts, HostedLayouts,
    ::testing::Values (HostLayoutCase { "monoNoSidechain", Set::mono(), Set::mono(), Set::disabled(), true },
                       HostLayoutCase { "stereoMonoSidechain", Set::stereo(), Set::stereo(), Set::mono(), true },
                       HostLayoutCase { "stereoWithoutSidechain", Set::stereo(), Set::stereo(), Set::disabled(), true },
                       HostLayoutCase { "stereoInMonoOut", Set::stereo(), Set::mono(), Set::stereo(), false },
                       HostLayoutCase { "surroundSidechain", Set::stereo(), Set::stereo(), Set::create5point1(), false }),
    [] (const auto& info) { return std::string (info.param.label); });

namespace
{
struct HostLatencyCase
{
    double sampleRate;
    int latency;
};

class HostedLatency : public HostedPluginTest,
                      public ::testing::WithParamInterface<HostLatencyCase>
{
};
} // namespace

TEST_P (HostedLatency, ReportedAfterPrepare)
{
    // prepare pumps messages for 50 ms because the latency arrives asynchronously. Reading it
    // straight after prepareToPlay could give an earlier value.
    prepare (GetParam().sampleRate, defaultBlock);
    EXPECT_EQ (plugin->getLatencySamples(), GetParam().latency);
}

INSTANTIATE_TEST_SUITE_P (Rates, HostedLatency,
                          ::testing::Values (HostLatencyCase { 44100.0, 123 }, HostLatencyCase { 48000.0, 134 }),
                          [] (const auto& info) { return std::to_string ((int) info.param.sampleRate); });
