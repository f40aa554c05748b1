// A parameter value that is not a number, from a saved project or from the host's automation,
// through the built VST3: the plug-in takes the parameter's default, its output stays finite
// and it keeps ducking, and the state it saves afterwards holds no "nan".
#include "HostedPlugin.h"
#include "HostedProgramme.h"
#include "HostedState.h"
#include "tests/support/StoredNaNText.h"

#include <cmath>
#include <limits>
#include <map>

namespace
{
using namespace HostedState;

/** The stored value of every parameter in the plug-in's own state, by parameter ID. */
std::map<juce::String, juce::String> storedValues (juce::AudioPluginInstance& plugin)
{
    std::map<juce::String, juce::String> values;
    const auto xml = productState (plugin);

    for (auto* node : xml->getChildWithTagNameIterator ("PARAM"))
        values[node->getStringAttribute ("id")] = node->getStringAttribute ("value");

    return values;
}

class NonFiniteParameterHost : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        prepare();
        defaults = storedValues (*plugin);
        ASSERT_EQ (defaults.size(), 41u);
    }

    /** Moves every parameter well away from its default, so that going back to it shows. */
    void moveEveryParameterOffItsDefault()
    {
        for (auto* parameter : plugin->getParameters())
            HostedPlugin::setNormalised (*parameter, parameter->getDefaultValue() < 0.5f ? 0.8f : 0.2f);

        processSilence (defaultBlock);
        const auto moved = storedValues (*plugin);
        ASSERT_NE (moved.at ("depth0"), defaults.at ("depth0"));
        ASSERT_NE (moved.at ("lenMode"), defaults.at ("lenMode"));
    }

    void processSilence (int numSamples)
    {
        auto buffer = makeBuffer (numSamples);
        processInBlocks (buffer, {});
    }

    void expectEveryValueAtItsDefault()
    {
        for (const auto& [id, value] : storedValues (*plugin))
            EXPECT_NEAR (value.getFloatValue(), defaults.at (id).getFloatValue(), 1.0e-4f * std::abs (defaults.at (id).getFloatValue()))
                << id << " holds " << value;
    }

    /** Processes the programme without a bad block: every output sample finite, and the output
        ducked where the click after the bad block's place is heard (with every parameter at its
        default).
    */
    void expectFiniteOutputThatDucks()
    {
        auto buffer = programmeBuffer (*plugin, BadBlockProgramme());
        processInBlocks (buffer, {});

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << channel << ", " << i;

        EXPECT_LT (BadBlockProgramme::levelAtHitRelativeToBefore (channelOf (buffer, 0), plugin->getLatencySamples()), 0.25);
    }

    std::map<juce::String, juce::String> defaults;
};

class StoredNaNHost : public NonFiniteParameterHost,
                      public ::testing::WithParamInterface<StoredNaNText>
{
};
} // namespace

TEST_P (StoredNaNHost, RestoresTheDefaultsAndSavesNoNaN)
{
    auto xml = productState (*plugin);

    for (auto* node : xml->getChildWithTagNameIterator ("PARAM"))
        node->setAttribute ("value", GetParam().text);

    if (GetParam().targetMoved)
        moveEveryParameterOffItsDefault();

    setComponentState (*plugin, productBlock (*xml));
    HostedPlugin::pumpMessages (50);

    expectEveryValueAtItsDefault();
    EXPECT_FALSE (productState (*plugin)->toString().containsIgnoreCase ("nan"));
    expectFiniteOutputThatDucks();
}

INSTANTIATE_TEST_SUITE_P (Texts, StoredNaNHost, storedNaNTexts());

// The host sends a NaN for every parameter, as automation does, while blocks are processed.
TEST_F (NonFiniteParameterHost, AutomationThatIsNotANumberSetsTheDefaults)
{
    moveEveryParameterOffItsDefault();

    for (auto* parameter : plugin->getParameters())
        HostedPlugin::setNormalised (*parameter, std::numeric_limits<float>::quiet_NaN());

    processSilence (defaultBlock);
    HostedPlugin::pumpMessages (50); // the host's controller side hears of the values too

    expectEveryValueAtItsDefault();
    expectFiniteOutputThatDucks();
}

TEST_F (NonFiniteParameterHost, InfiniteAutomationIsClampedToTheEndsOfTheRange)
{
    for (const float value : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        HostedPlugin::setNormalised (parameter ("Output"), value);
        processSilence (defaultBlock);
        HostedPlugin::pumpMessages (50);
        EXPECT_EQ (storedValues (*plugin).at ("outGain").getFloatValue(), value > 0.0f ? 24.0f : -24.0f);
    }
}
