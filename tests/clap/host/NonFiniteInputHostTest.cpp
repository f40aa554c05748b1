// One block of NaN or infinity from the host, on the main input or on the sidechain port,
// through the built .clap: the output is finite again one latency and one block after the
// last bad sample, and from a little later on it matches what the same input with silence in
// place of the bad block gives, ducking included.
#include "ProgrammeRun.h"

#include <gtest/gtest.h>

#include <cmath>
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

using Case = BadBlockCase<ClapSetting>;

class NonFiniteInputClap : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (instance.isInitialised());
        instance.setValues (GetParam().setting->plainValues);
    }

    /** A freshly activated pass over the programme. */
    ProgrammeOutput run (float badValue, bool onSidechain)
    {
        BadBlockProgramme programme;
        programme.fillBadBlock (onSidechain, badValue);
        EventList none;
        return runProgramme (instance, programme, none);
    }

    TestHost host;
    PluginInstance instance{ host };
};

} // namespace

TEST_P (NonFiniteInputClap, OutputIsFiniteFromOneLatencyAndOneBlockOnAndThenAsIfTheBlockWereSilent)
{
    const auto& [setting, onSidechain, value] = GetParam();
    const auto clean = run (0.0f, onSidechain);
    const auto bad = run (value, onSidechain);
    ASSERT_EQ (bad.latency, 134);
    const int deadline = Programme::deadline (bad.latency);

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
        EXPECT_LT (Programme::levelAtHitRelativeToBefore (clean.left, clean.latency), 0.9);
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteInputClap, ::testing::ValuesIn (badBlockCases (settings)),
                          [] (const auto& info)
                          { return info.param.name(); });
} // namespace clap_test
