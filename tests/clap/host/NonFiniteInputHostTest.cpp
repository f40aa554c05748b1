// One block of NaN or infinity from the host, on the main input or on the sidechain port,
// through the built .clap: the output is finite again one latency and one block after the
// last bad sample, and from a little later on it matches what the same input with silence in
// place of the bad block gives, ducking included.
#include "PluginInstance.h"
#include "tests/support/BadBlockProgramme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace clap_test
{
namespace
{
using Programme = BadBlockProgramme;

struct ClapSetting
{
    const char* name;
    std::vector<std::pair<std::string, double>> plainValues;
    bool ducks = true; // false where the output does not follow the ducking
};

const ClapSetting settings[] = {
    { "Defaults", {} },
    { "Mid", { { "Stereo Mode", 1 } } },
    { "Side", { { "Stereo Mode", 2 } } },
    { "RingWithTone", { { "Ring On", 1 }, { "Ring Tone", 2000.0 } } },
    { "ThreeBands", { { "Multiband", 1 } } },
    { "ThreeBandsMidWithRing", { { "Multiband", 1 }, { "Stereo Mode", 1 }, { "Ring On", 1 }, { "Ring Tone", 2000.0 } } },
    { "ThreeBandsSideSoloMid", { { "Multiband", 1 }, { "Stereo Mode", 2 }, { "Band Solo", 2 } } },
    { "Listen", { { "Multiband", 1 }, { "Ring On", 1 }, { "Ring Tone", 2000.0 }, { "Listen Sidechain", 1 } }, false },
    { "Bypassed", { { "Multiband", 1 }, { "Ring On", 1 }, { "Ring Tone", 2000.0 }, { "Bypass", 1 } }, false },
};

struct Case
{
    const ClapSetting* setting;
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

struct Output
{
    std::vector<float> left, right;
};

class NonFiniteInputClap : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (instance.isInitialised());
        instance.setValues (GetParam().setting->plainValues);
    }

    /** A freshly activated pass over the programme, block by block on the audio thread. */
    Output run (float badValue, bool onSidechain)
    {
        Programme programme;
        programme.fillBadBlock (onSidechain, badValue);
        EXPECT_TRUE (instance.activate (Programme::sampleRate, Programme::blockSize));
        Output output;

        for (int start = 0; start < Programme::length; start += Programme::blockSize)
        {
            AudioBlock block (Programme::blockSize);
            const auto from = [start] (const std::vector<float>& signal, std::vector<float>& to)
            { std::copy_n (signal.begin() + start, Programme::blockSize, to.begin()); };
            from (programme.left, block.mainIn[0]);
            from (programme.right, block.mainIn[1]);
            from (programme.sidechain, block.sidechain[0]);
            from (programme.sidechain, block.sidechain[1]);

            EventList none;
            OutputEvents events;
            EXPECT_EQ (instance.process (block, none, events), CLAP_PROCESS_CONTINUE);
            output.left.insert (output.left.end(), block.out[0].begin(), block.out[0].end());
            output.right.insert (output.right.end(), block.out[1].begin(), block.out[1].end());
        }

        latency = static_cast<int> (instance.latency->get (instance.get()));
        instance.deactivate();
        return output;
    }

    TestHost host;
    PluginInstance instance{ host };
    int latency = -1;
};

double rms (const std::vector<float>& samples, int begin, int end)
{
    double sum = 0.0;

    for (auto i = begin; i < end; ++i)
        sum += static_cast<double> (samples[static_cast<size_t> (i)]) * samples[static_cast<size_t> (i)];

    return std::sqrt (sum / (end - begin));
}
} // namespace

TEST_P (NonFiniteInputClap, OutputIsFiniteFromOneLatencyAndOneBlockOnAndThenAsIfTheBlockWereSilent)
{
    const auto& [setting, onSidechain, value] = GetParam();
    const auto clean = run (0.0f, onSidechain);
    const auto bad = run (value, onSidechain);
    ASSERT_EQ (latency, 134);
    const int deadline = Programme::deadline (latency);

    for (const auto& [badChannel, cleanChannel] : { std::pair (&bad.left, &clean.left), std::pair (&bad.right, &clean.right) })
    {
        for (int i = deadline; i < Programme::length; ++i)
        {
            const auto n = static_cast<size_t> (i);
            ASSERT_TRUE (std::isfinite ((*badChannel)[n])) << "sample " << i;

            if (i >= deadline + Programme::settleSamples)
                ASSERT_NEAR ((*badChannel)[n], (*cleanChannel)[n], 1.0e-5f) << "sample " << i;
        }
    }

    // The stretch compared holds a hit, so where the setting ducks the match covers the ducking.
    if (setting->ducks)
    {
        const int heard = Programme::hitAt + latency;
        EXPECT_LT (rms (clean.left, heard + 50, heard + 500), 0.9 * rms (clean.left, heard - 1500, heard - 50));
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteInputClap, ::testing::ValuesIn (allCases()), caseName);
} // namespace clap_test
