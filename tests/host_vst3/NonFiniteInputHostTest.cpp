// One block of NaN or infinity from the host, on the main input or on the sidechain, through
// the built VST3: the output is finite again one latency and one block after the last bad
// sample, and from a little later on it matches what the same input with silence in place of
// the bad block gives, ducking included.
#include "HostedPlugin.h"
#include "HostedProgramme.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using Programme = BadBlockProgramme;

struct HostSetting
{
    const char* name;
    std::vector<std::pair<const char*, float>> normalisedValues;
    bool ducks = true; // false where the output does not follow the ducking
};

const HostSetting settings[] = {
    { "Defaults", {} },
    { "Mid", { { "Stereo Mode", 0.5f } } },
    { "Side", { { "Stereo Mode", 1.0f } } },
    { "RingWithTone", { { "Ring On", 1.0f }, { "Ring Tone", 0.5f } } }, // 2 kHz, the middle of the control
    { "ThreeBands", { { "Multiband", 1.0f } } },
    { "ThreeBandsMidWithRing", { { "Multiband", 1.0f }, { "Stereo Mode", 0.5f }, { "Ring On", 1.0f }, { "Ring Tone", 0.5f } } },
    { "ThreeBandsSideSoloMid", { { "Multiband", 1.0f }, { "Stereo Mode", 1.0f }, { "Band Solo", 2.0f / 3.0f } } },
    { "Listen", { { "Multiband", 1.0f }, { "Ring On", 1.0f }, { "Ring Tone", 0.5f }, { "Listen Sidechain", 1.0f } }, false },
    { "Bypassed", { { "Multiband", 1.0f }, { "Ring On", 1.0f }, { "Ring Tone", 0.5f }, { "Bypass", 1.0f } }, false },
};

using Case = BadBlockCase<HostSetting>;

class NonFiniteInputHost : public HostedPluginTest,
                           public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        ASSERT_GE (plugin->getTotalNumInputChannels(), 4) << "the sidechain bus is on by default";

        for (const auto& [name, value] : GetParam().setting->normalisedValues)
            HostedPlugin::setNormalised (parameter (name), value);
    }

    /** A freshly prepared pass over the programme. */
    juce::AudioBuffer<float> run (float badValue, bool onSidechain)
    {
        prepare (Programme::sampleRate, Programme::blockSize);
        Programme programme;
        programme.fillBadBlock (onSidechain, badValue);
        auto buffer = programmeBuffer (*plugin, programme);
        processInBlocks (buffer, {}, Programme::blockSize);
        return buffer;
    }
};
} // namespace

TEST_P (NonFiniteInputHost, OutputIsFiniteFromOneLatencyAndOneBlockOnAndThenAsIfTheBlockWereSilent)
{
    const auto& [setting, onSidechain, value] = GetParam();
    const auto clean = run (0.0f, onSidechain);
    const auto bad = run (value, onSidechain);

    const int latency = plugin->getLatencySamples();
    ASSERT_EQ (latency, 134);
    const int deadline = Programme::deadline (latency);

    for (int channel = 0; channel < plugin->getMainBusNumOutputChannels(); ++channel)
    {
        for (int i = deadline; i < Programme::length; ++i)
        {
            ASSERT_TRUE (std::isfinite (bad.getSample (channel, i))) << "channel " << channel << ", sample " << i;

            if (i >= deadline + Programme::settleSamples)
                ASSERT_NEAR (bad.getSample (channel, i), clean.getSample (channel, i), 1.0e-5f)
                    << "channel " << channel << ", sample " << i;
        }
    }

    // The stretch compared holds a hit, so where the setting ducks the match covers the ducking.
    if (setting->ducks)
        EXPECT_LT (Programme::levelAtHitRelativeToBefore (channelOf (clean, 0), latency), 0.9);
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteInputHost, ::testing::ValuesIn (badBlockCases (settings)),
                          [] (const auto& info)
                          { return info.param.name(); });
