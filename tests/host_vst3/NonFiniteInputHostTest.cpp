// One block of NaN or infinity from the host, on the main input or on the sidechain, through
// the built VST3: the output is finite again one latency and one block after the last bad
// sample, and from a little later on it matches what the same input with silence in place of
// the bad block gives, ducking included.
#include "HostedPlugin.h"
#include "tests/support/BadBlockProgramme.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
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

struct Case
{
    const HostSetting* setting;
    bool onSidechain;
    float value;
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.setting->name << (c.onSidechain ? " sidechain " : " main ") << c.value;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    return std::string (info.param.setting->name) + (info.param.onSidechain ? "Sidechain" : "Main")
           + Programme::nameOf (info.param.value);
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;

    for (const auto& setting : settings)
        for (const bool onSidechain : { false, true })
            for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity() })
                cases.push_back ({ &setting, onSidechain, value });

    return cases;
}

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

    /** The programme in the plug-in's buffer layout, main pair and sidechain pair. */
    juce::AudioBuffer<float> bufferOf (const Programme& programme) const
    {
        auto buffer = makeBuffer (Programme::length);
        const std::vector<float>* sources[2][2] = { { &programme.left, &programme.right },
                                                    { &programme.sidechain, &programme.sidechain } };

        for (int bus = 0; bus < 2; ++bus)
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (plugin->getChannelIndexInProcessBlockBuffer (true, bus, channel), 0,
                                 sources[bus][channel]->data(), Programme::length);

        return buffer;
    }

    /** A freshly prepared pass over the programme. */
    juce::AudioBuffer<float> run (float badValue, bool onSidechain)
    {
        prepare (Programme::sampleRate, Programme::blockSize);
        Programme programme;
        programme.fillBadBlock (onSidechain, badValue);
        auto buffer = bufferOf (programme);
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
    {
        const int heard = Programme::hitAt + latency;
        EXPECT_LT (clean.getRMSLevel (0, heard + 50, 450), 0.9f * clean.getRMSLevel (0, heard - 1500, 1450));
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteInputHost, ::testing::ValuesIn (allCases()), caseName);
