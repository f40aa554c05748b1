// One block of NaN or infinity from the host, on the main input or on the sidechain, through
// the built VST3: the output is finite again one latency and one block after the last bad
// sample, and from a little later on it is exactly what the same input with silence in place
// of the bad block gives, ducking included.
#include "HostedPlugin.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int numSamples = 48000;
constexpr int blockSize = 512; // the fixture's default block
constexpr int firstBad = 20 * blockSize;
constexpr int lastBad = firstBad + blockSize - 1;
constexpr int settleSamples = 2400; // 50 ms for the filters to forget where they started
constexpr int hitAt = 14400;        // a sidechain click after the settling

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
    const auto value = info.param.value;
    return std::string (info.param.setting->name) + (info.param.onSidechain ? "Sidechain" : "Main")
           + (std::isnan (value) ? "NaN" : (value > 0.0f ? "PlusInf" : "MinusInf"));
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

    /** Both main channels with content in all three bands, different on each side; clicks on
        the sidechain; the block from firstBad to lastBad filled with the value on the main pair
        or on the sidechain.
    */
    juce::AudioBuffer<float> programme (float badValue, bool onSidechain) const
    {
        auto buffer = makeBuffer (numSamples);
        const int left = plugin->getChannelIndexInProcessBlockBuffer (true, 0, 0);
        const int right = plugin->getChannelIndexInProcessBlockBuffer (true, 0, 1);

        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / defaultRate;
            const auto tone = [t] (double f1, double f2, double f3)
            { return (float) (0.2 * std::sin (2.0 * std::numbers::pi * f1 * t) + 0.2 * std::sin (2.0 * std::numbers::pi * f2 * t)
                              + 0.1 * std::sin (2.0 * std::numbers::pi * f3 * t)); };
            buffer.setSample (left, i, tone (60.0, 1000.0, 6000.0));
            buffer.setSample (right, i, tone (80.0, 1300.0, 7000.0));
        }

        for (const int click : { 4800, hitAt, 24000, 33600, 43200 })
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (plugin->getChannelIndexInProcessBlockBuffer (true, 1, channel), click, 1.0f);

        for (int channel = 0; channel < 2; ++channel)
        {
            const int index = plugin->getChannelIndexInProcessBlockBuffer (true, onSidechain ? 1 : 0, channel);

            for (int i = firstBad; i <= lastBad; ++i)
                buffer.setSample (index, i, badValue);
        }

        return buffer;
    }

    /** A freshly prepared pass over the programme. */
    juce::AudioBuffer<float> run (float badValue, bool onSidechain)
    {
        prepare();
        auto buffer = programme (badValue, onSidechain);
        processInBlocks (buffer, {});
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
    ASSERT_EQ (defaultBlock, blockSize);
    const int deadline = lastBad + latency + blockSize;

    for (int channel = 0; channel < plugin->getMainBusNumOutputChannels(); ++channel)
    {
        for (int i = deadline; i < numSamples; ++i)
        {
            ASSERT_TRUE (std::isfinite (bad.getSample (channel, i))) << "channel " << channel << ", sample " << i;

            if (i >= deadline + settleSamples)
                ASSERT_NEAR (bad.getSample (channel, i), clean.getSample (channel, i), 1.0e-5f)
                    << "channel " << channel << ", sample " << i;
        }
    }

    // The stretch compared holds a hit, so where the setting ducks the match covers the ducking.
    if (setting->ducks)
    {
        const int heard = hitAt + latency;
        EXPECT_LT (clean.getRMSLevel (0, heard + 50, 450), 0.9f * clean.getRMSLevel (0, heard - 1500, 1450));
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteInputHost, ::testing::ValuesIn (allCases()), caseName);
