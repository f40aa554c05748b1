// One block of bad samples must not silence the engine for good: after the last of them the
// output is finite again within one delay plus one block, and from there on it is what the
// same input with silence in place of the bad block gives.
#include "EngineTestRig.h"
#include "tests/support/BadBlockProgramme.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace
{
using Programme = BadBlockProgramme;
constexpr int blockSize = Programme::blockSize;
constexpr int length = Programme::length;
constexpr int firstBad = Programme::firstBad;
constexpr int delay = 134; // the default lookahead at 48 kHz
constexpr int deadline = Programme::deadline (delay);
constexpr int settled = deadline + Programme::settleSamples;

struct Setting
{
    const char* name;
    bool multiband = false;
    std::int32_t stereo = EngineParams::stereoBoth;
    std::int32_t solo = EngineParams::soloOff;
    bool ringOn = false;
    float ringTone = 20000.0f; // the top: no tone filter
    float ringDepth = 1.0f;
    float mix = 1.0f;
    bool listen = false;
    bool bypass = false;

    bool ducks() const { return !listen && !bypass; }

    void applyTo (EngineParams& p) const
    {
        p.multiband = multiband;
        p.stereo = stereo;
        p.solo = solo;
        p.ringOn = ringOn;
        p.ringTone = ringTone;
        std::fill (std::begin (p.ringDepth), std::end (p.ringDepth), ringDepth);
        p.mix = mix;
        p.listen = listen;
        p.bypass = bypass;
    }
};

const Setting settings[] = {
    { .name = "Defaults" },
    { .name = "Mid", .stereo = EngineParams::stereoMid },
    { .name = "Side", .stereo = EngineParams::stereoSide },
    { .name = "RingWithTone", .ringOn = true, .ringTone = 2000.0f },
    { .name = "RingWithToneAtDepthZero", .ringOn = true, .ringTone = 2000.0f, .ringDepth = 0.0f },
    { .name = "RingWithoutTone", .ringOn = true },
    { .name = "ThreeBands", .multiband = true },
    { .name = "ThreeBandsMidWithRing", .multiband = true, .stereo = EngineParams::stereoMid, .ringOn = true, .ringTone = 1000.0f },
    { .name = "ThreeBandsSide", .multiband = true, .stereo = EngineParams::stereoSide },
    { .name = "SoloLow", .multiband = true, .solo = EngineParams::soloLow },
    { .name = "SoloMid", .multiband = true, .solo = EngineParams::soloMid },
    { .name = "SoloHighWithRing", .multiband = true, .solo = EngineParams::soloHigh, .ringOn = true, .ringTone = 500.0f },
    { .name = "HalfMix", .multiband = true, .mix = 0.5f },
    { .name = "Listen", .multiband = true, .ringOn = true, .ringTone = 2000.0f, .listen = true },
    { .name = "Bypassed", .multiband = true, .ringOn = true, .ringTone = 2000.0f, .bypass = true },
};

enum class Input
{
    main,
    sidechain
};

struct Case
{
    Setting setting;
    Input input;
    float value;
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.setting.name << " " << (c.input == Input::main ? "main" : "sidechain") << " " << c.value;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    return std::string (info.param.setting.name) + (info.param.input == Input::main ? "Main" : "Sidechain")
           + Programme::nameOf (info.param.value);
}

Programme run (const Setting& setting, Input input, float badValue)
{
    EngineTestRig rig;
    rig.params.lookaheadSamples = delay;
    setting.applyTo (rig.params);

    Programme signals;
    signals.fillBadBlock (input == Input::sidechain, badValue);
    rig.run (signals.left, signals.right, blockSize, signals.sidechain);
    return signals;
}

// Every setting with NaN and both infinities on the main pair and on the sidechain, and with
// a finite value on the main pair so loud that a filter overflows (on the sidechain that is
// a genuine hit).
std::vector<Case> allCases()
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    std::vector<Case> cases;

    for (const auto& setting : settings)
    {
        for (const float value : { nan, inf, -inf })
            for (const auto input : { Input::main, Input::sidechain })
                cases.push_back ({ setting, input, value });

        cases.push_back ({ setting, Input::main, std::numeric_limits<float>::max() });
    }

    return cases;
}

class NonFiniteInput : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (NonFiniteInput, OutputIsFiniteFromOneDelayAndOneBlockOnAndThenAsIfTheBlockWereSilent)
{
    const auto& [setting, input, value] = GetParam();
    const auto bad = run (setting, input, value);
    const auto clean = run (setting, input, 0.0f);

    for (int i = deadline; i < length; ++i)
    {
        ASSERT_TRUE (std::isfinite (bad.left[(size_t) i]) && std::isfinite (bad.right[(size_t) i])) << "sample " << i;

        if (i >= settled)
        {
            ASSERT_NEAR (bad.left[(size_t) i], clean.left[(size_t) i], 1.0e-5f) << "sample " << i;
            ASSERT_NEAR (bad.right[(size_t) i], clean.right[(size_t) i], 1.0e-5f) << "sample " << i;
        }
    }

    // The stretch compared above holds a hit, so where the setting ducks, the match covers the
    // ducking too.
    if (setting.ducks())
        EXPECT_LT (Programme::levelAtHitRelativeToBefore (clean.left, delay), 0.9);
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteInput, ::testing::ValuesIn (allCases()), caseName);

// A caller that hands the engine depths that are not numbers for one block gets NaN out of
// that block; the smoothers that took them in must not keep the NaN once the settings are
// numbers again.
TEST (NonFiniteSettings, LeaveNoSmootherBehindOnceTheSettingsAreNumbersAgain)
{
    for (const bool multiband : { false, true })
    {
        EngineTestRig rig;
        rig.params.lookaheadSamples = delay;
        rig.params.multiband = multiband;
        rig.params.ringOn = true;

        Programme signals;
        for (int click = 0; click < length; click += 2400)
            signals.sidechain[(size_t) click] = 1.0f;

        auto broken = rig.params;
        std::fill (std::begin (broken.depth), std::end (broken.depth), std::numeric_limits<float>::quiet_NaN());
        std::fill (std::begin (broken.ringDepth), std::end (broken.ringDepth), std::numeric_limits<float>::quiet_NaN());

        for (int start = 0; start < length; start += blockSize)
        {
            const auto finite = rig.params;

            if (start == firstBad)
                rig.params = broken;

            rig.processBlock (signals.left.data() + start, signals.right.data() + start,
                              std::min (blockSize, length - start), signals.sidechain.data() + start);
            rig.params = finite;
        }

        for (int i = deadline; i < length; ++i)
            ASSERT_TRUE (std::isfinite (signals.left[(size_t) i]) && std::isfinite (signals.right[(size_t) i]))
                << "multiband " << multiband << ", sample " << i;
    }
}

// Switching the band split or the ring tone off right after bad samples and on again later
// must not bring back the states the bad samples left.
TEST (NonFiniteInput, StatesLeftWhileSwitchedOffAreAtRestWhenSwitchedOnAgain)
{
    const std::pair<const char*, void (*) (EngineParams&, bool)> switches[] = {
        { "multiband", [] (EngineParams& p, bool on)
          { p.multiband = on; } },
        { "ring", [] (EngineParams& p, bool on)
          { p.ringOn = on; p.ringTone = 2000.0f; } },
    };

    for (const auto& [name, setOn] : switches)
    {
        EngineTestRig rig;
        rig.params.lookaheadSamples = delay;
        Programme signals;
        signals.fillBadBlock (false, std::numeric_limits<float>::quiet_NaN());
        constexpr int backOn = firstBad + 10 * blockSize;

        for (int start = 0; start < length; start += blockSize)
        {
            setOn (rig.params, start <= firstBad || start >= backOn);
            rig.processBlock (signals.left.data() + start, signals.right.data() + start,
                              std::min (blockSize, length - start), signals.sidechain.data() + start);
        }

        for (int i = backOn; i < length; ++i)
            ASSERT_TRUE (std::isfinite (signals.left[(size_t) i]) && std::isfinite (signals.right[(size_t) i]))
                << name << ", sample " << i;
    }
}
