// A host restores and saves the state and moves parameters on its message thread while its
// audio thread keeps processing, through the built VST3. The suite name ends in
// "WhileProcessing": scripts/ci/tsan.sh runs these tests under ThreadSanitizer.
#include "HostedPlugin.h"
#include "HostedState.h"
#include "tests/support/RepeatingThread.h"

#include <atomic>
#include <cmath>

namespace
{
using namespace HostedState;

/** The host's audio thread: processes blocks of a tone with sidechain clicks until stopped,
    and notes whether every output sample was finite.
*/
struct AudioLoop
{
    AudioLoop (juce::AudioPluginInstance& pluginToRun, int blockSize)
        : plugin (pluginToRun)
        , buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize)
    {
    }

    void processBlock()
    {
        const int sidechain = plugin.getChannelIndexInProcessBlockBuffer (true, 1, 0);
        const int start = thread.stepsRun() * buffer.getNumSamples();

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, 0.5f * std::sin (0.03f * (float) (start + i)));

            buffer.setSample (sidechain, i, (start + i) % 9600 == 0 ? 1.0f : 0.0f);
        }

        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (!std::isfinite (buffer.getSample (channel, i)))
                    allFinite = false;
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> allFinite{ true };
    RepeatingThread thread{ [this]
                            { processBlock(); } }; // last: it starts at once
};

class WhileProcessing : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        prepare();
    }

    /** The plug-in's current state with some parameters and one curve changed. */
    juce::MemoryBlock changedState()
    {
        auto xml = productState (*plugin);

        for (auto* node : xml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = node->getStringAttribute ("id");

            if (id == "multiband" || id == "ringOn")
                node->setAttribute ("value", 1.0);
            else if (id == "lookahead")
                node->setAttribute ("value", 6.5);
            else if (id == "ringTone")
                node->setAttribute ("value", 2000.0);
        }

        xml->getChildByName ("CURVES")->setAttribute ("b0s0", "0,0.2,0;0.5,0.9,-0.4;1,1,0;");
        return productBlock (*xml);
    }
};
} // namespace

TEST_F (WhileProcessing, StateRestoresAndSavesLeaveTheOutputFinite)
{
    const auto original = componentState (*plugin);
    const auto changed = changedState();
    AudioLoop audio (*plugin, defaultBlock);

    for (int round = 0; round < 24; ++round)
    {
        setComponentState (*plugin, round % 2 == 0 ? changed : original);
        EXPECT_GT (componentState (*plugin).getSize(), 0u);
        HostedPlugin::pumpMessages (2);
        ASSERT_TRUE (audio.thread.waitForSteps (2));
    }

    audio.thread.stop();
    EXPECT_TRUE (audio.allFinite.load());

    const auto last = productState (*plugin);
    EXPECT_NEAR (last->getChildByAttribute ("id", "lookahead")->getDoubleAttribute ("value"), 2.8, 1.0e-6)
        << "the original restored last";
}

TEST_F (WhileProcessing, ParameterChangesReachTheAudioAndTheSettledLatencyIsReported)
{
    AudioLoop audio (*plugin, defaultBlock);
    auto& lookahead = parameter ("Lookahead");
    const auto& names = { "Mix", "Output", "Multiband", "Ring On", "Stereo Mode", "Band Solo", "Duck Depth" };

    for (int round = 0; round < 40; ++round)
    {
        for (const auto* name : names)
            HostedPlugin::setNormalised (parameter (name), (float) ((round * 7 + (int) std::strlen (name)) % 11) / 10.0f);

        HostedPlugin::setNormalised (lookahead, (float) (round % 5) / 10.0f);
        HostedPlugin::pumpMessages (1);
        ASSERT_TRUE (audio.thread.waitForSteps (1));
    }

    // A lookahead of 5 ms (240 samples at 48 kHz) held for longer than 0.3 s is reported.
    HostedPlugin::setNormalised (lookahead, 0.5f);
    ASSERT_TRUE (audio.thread.waitForSteps (40));
    HostedPlugin::pumpMessages (100);
    audio.thread.stop();

    EXPECT_TRUE (audio.allFinite.load());
    EXPECT_EQ (plugin->getLatencySamples(), 240);
}
