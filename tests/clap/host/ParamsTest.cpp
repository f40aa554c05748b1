/*
 * Exercises the plugin's parameter extension through the test host: the count and flags of its 41
 * parameters, stable ids, plain-unit ranges and defaults, text conversion both ways, refusal of
 * unknown ids and texts, truncation to the host's buffer, and setting values by flush with
 * clamping. Each test gets a fresh PluginInstance built over its own TestHost, while the loaded
 * module is shared across tests. SetUp stops a test whose instance failed to initialise. A
 * parameterised table pins each listed parameter's stepped flag, range, default and default text.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace clap_test
{
class Params : public ::testing::Test
{
protected:
    // An ASSERT in SetUp ends the test before its body, so the body never dereferences
    // instance.params on an instance whose init failed and whose extension pointers were left
    // null.
    void SetUp() override { ASSERT_TRUE (instance.isInitialised()); }

    TestHost host;
    // Declared after host, so host is constructed first and destroyed last; the instance keeps a
    // reference to it and clears its plugin from it on destruction.
    PluginInstance instance{ host };
};

TEST_F (Params, FortyOneAutomatableParametersWithDistinctIds)
{
    const auto infos = instance.parameters();
    ASSERT_EQ (infos.size(), 41u);
    // parameters() skips indices whose get_info fails, so comparing both counts catches an index
    // the plugin counts but cannot describe.
    ASSERT_EQ (instance.params->count (instance.get()), 41u);

    std::set<clap_id> ids;
    std::set<std::string> names;

    for (const auto& info : infos)
    {
        EXPECT_NE (info.id, CLAP_INVALID_ID);
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u) << info.name;
        // A parameter named "Bypass" exists, but it must be an ordinary parameter without the CLAP
        // bypass flag.
        EXPECT_EQ (info.flags & CLAP_PARAM_IS_BYPASS, 0u) << info.name; // no CLAP bypass
        // The cookie is checked here because EventsUseTheParameterCookie hands it back inside a
        // parameter event.
        EXPECT_NE (info.cookie, nullptr);
        EXPECT_LE (info.min_value, info.default_value) << info.name;
        EXPECT_LE (info.default_value, info.max_value) << info.name;
        ids.insert (info.id);
        names.insert (info.name);
    }

    EXPECT_EQ (ids.size(), 41u);
    // Names must be unique too, because parameterNamed returns the first match and a duplicate
    // would hide the second parameter.
    EXPECT_EQ (names.size(), 41u);

    clap_param_info_t beyond{};
    // Valid indices run from 0 to 40, so 41 is the first one past the end.
    EXPECT_FALSE (instance.params->get_info (instance.get(), 41, &beyond));
}

TEST_F (Params, IdsAreAStableHashOfTheParameterIdText)
{
    // Hosts store these numbers in their sessions: they must never change.
    EXPECT_EQ (instance.parameterNamed ("Bypass").id, 0x5dcb1cadu);
    // An unknown name would record a failure and yield id 0, so renaming a parameter also breaks
    // these checks.
    EXPECT_EQ (instance.parameterNamed ("Duck Depth").id, 0x6d29112eu);
    EXPECT_EQ (instance.parameterNamed ("Ring Tone").id, 0x48b791c7u);
    EXPECT_EQ (instance.parameterNamed ("Lookahead").id, 0x681d2113u);
    EXPECT_EQ (instance.parameterNamed ("Trigger Source").id, 0x1bcf29d8u);
}

// One table row: all values are plain units, and defaultText is the exact string that
// value_to_text must give for the default.
struct ParameterCase
{
    const char* name;
    bool stepped;
    double minValue;
    double maxValue;
    double defaultValue;
    const char* defaultText;
};

// Combines the fixture with gtest's parameter interface, so each table row runs on its own fresh
// instance.
class ParameterInfo : public Params, public ::testing::WithParamInterface<ParameterCase>
{
};

TEST_P (ParameterInfo, RangeDefaultStepAndTextInPlainUnits)
{
    const auto& c = GetParam();
    const auto info = instance.parameterNamed (c.name);

    EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, c.stepped);
    EXPECT_NEAR (info.min_value, c.minValue, 1.0e-4);
    EXPECT_NEAR (info.max_value, c.maxValue, 1.0e-4);
    EXPECT_NEAR (info.default_value, c.defaultValue, 1.0e-4);
    // Checks the value actually held after init, not only the default that get_info reports.
    EXPECT_NEAR (instance.value (info.id), c.defaultValue, 1.0e-4);
    EXPECT_EQ (instance.text (info.id, info.default_value), c.defaultText);
}

// Text is compared exactly and may be rounded: Threshold's default of 1.09 shows as "1.1 dB", and
// Ring Tone's 20000 shows as "20.00 kHz".
INSTANTIATE_TEST_SUITE_P (
    Table, ParameterInfo,
    ::testing::Values (ParameterCase{ "Duck Depth", false, 0, 100, 100, "100 %" },
                       ParameterCase{ "Ring On", true, 0, 1, 0, "OFF" },
                       ParameterCase{ "Duck On", true, 0, 1, 1, "ON" },
                       ParameterCase{ "Trigger Source", true, 0, 3, 0, "Sidechain" },
                       ParameterCase{ "Length Mode", true, 0, 4, 1, "Med 200ms" },
                       ParameterCase{ "Length", false, 10, 4000, 200, "200 ms" },
                       ParameterCase{ "Length Sync", true, 0, 17, 6, "1/4" },
                       ParameterCase{ "Ring Tone", false, 200, 20000, 20000, "20.00 kHz" },
                       ParameterCase{ "Sidechain Gain", false, -24, 24, 0, "0.0 dB" },
                       ParameterCase{ "Threshold", false, 0.1, 12, 1.09, "1.1 dB" },
                       ParameterCase{ "Detect HPF", false, 20, 5000, 1000, "1.00 kHz" },
                       ParameterCase{ "Retrigger Hold", false, 5, 500, 50, "50 ms" },
                       ParameterCase{ "Low Crossover", false, 30, 3000, 120, "120 Hz" },
                       ParameterCase{ "High Crossover", false, 1000, 16000, 3000, "3.00 kHz" },
                       ParameterCase{ "Mid Duck Morph A>B", false, 0, 100, 0, "0 %" },
                       ParameterCase{ "Lookahead", false, 0, 10, 2.8, "2.80 ms" },
                       ParameterCase{ "Smooth", false, 0, 20, 1.25, "1.25 ms" },
                       ParameterCase{ "Output", false, -24, 24, 0, "0.0 dB" },
                       ParameterCase{ "Bypass", true, 0, 1, 0, "OFF" },
                       ParameterCase{ "Pre-Duck", false, 0, 10, 0, "0.00 ms" }));

TEST_F (Params, EveryValueTextReadsBackAsTheSameValue)
{
    for (const auto& info : instance.parameters())
    {
        // Stepped parameters take the floored midpoint so that it is a valid step: Length Sync
        // 0..17 gives floor(8.5) = 8 and Trigger Source 0..3 gives 1. Continuous ones use the
        // plain midpoint, so Output -24..24 gives 0.
        const auto middle = info.flags & CLAP_PARAM_IS_STEPPED ? std::floor ((info.min_value + info.max_value) / 2)
                                                               : (info.min_value + info.max_value) / 2;

        for (const auto plain : { info.min_value, info.default_value, middle, info.max_value })
        {
            const auto shown = instance.text (info.id, plain);
            // The sentinel makes a call that reports success without writing show up as an absurd
            // value.
            double readBack = -1.0e9;
            ASSERT_TRUE (instance.params->text_to_value (instance.get(), info.id, shown.c_str(), &readBack))
                << info.name << " '" << shown << "'";
            // Text is compared rather than numbers, because rounding in the display means the
            // parsed value may differ from plain while still showing the same text.
            EXPECT_EQ (instance.text (info.id, readBack), shown) << info.name << " read " << readBack;
        }
    }
}

TEST_F (Params, TextOfAChoiceIsFoundWhateverItsCase)
{
    const auto id = instance.parameterNamed ("Trigger Source").id;
    double value = -1;
    ASSERT_TRUE (instance.params->text_to_value (instance.get(), id, "midi", &value));
    // Lower-case "midi" resolves to choice index 1, so choice matching ignores case; a word that
    // matches no choice is refused.
    EXPECT_EQ (value, 1.0);
    EXPECT_FALSE (instance.params->text_to_value (instance.get(), id, "Banana", &value));
}

TEST_F (Params, UnknownIdsAndTextsAreRefused)
{
    double value = 0;
    char display[16]{};
    // 12345 is an id the test expects the plugin not to know; every lookup by it must fail rather
    // than write output.
    EXPECT_FALSE (instance.params->get_value (instance.get(), 12345, &value));
    EXPECT_FALSE (instance.params->value_to_text (instance.get(), 12345, 0.0, display, sizeof (display)));
    EXPECT_FALSE (instance.params->text_to_value (instance.get(), 12345, "1", &value));
    // A known id is still refused when the text cannot be parsed.
    EXPECT_FALSE (instance.params->text_to_value (instance.get(), instance.parameterNamed ("Output").id, "loud", &value));
}

TEST_F (Params, TextIsCutToTheHostsBufferAndTerminated)
{
    const auto id = instance.parameterNamed ("Ring Tone").id;
    char display[5];
    // Filling with 'x' makes a missing terminator visible, because EXPECT_STREQ would then run
    // into the x's.
    std::memset (display, 'x', sizeof (display));
    ASSERT_TRUE (instance.params->value_to_text (instance.get(), id, 20000.0, display, sizeof (display)));
    // "20.00 kHz" cut to a 5-byte buffer keeps four characters plus the terminating NUL.
    EXPECT_STREQ (display, "20.0");
}

TEST_F (Params, FlushAppliesValuesWhileInactive)
{
    // The instance is never activated here, so setValues calls flush directly on the test thread.
    instance.setValues ({ { "Output", -6.5 }, { "Stereo Mode", 2 }, { "Ring On", 1 } });
    EXPECT_NEAR (instance.value (instance.parameterNamed ("Output").id), -6.5, 1.0e-4);
    EXPECT_EQ (instance.value (instance.parameterNamed ("Stereo Mode").id), 2.0);
    EXPECT_EQ (instance.text (instance.parameterNamed ("Ring On").id, instance.value (instance.parameterNamed ("Ring On").id)), "ON");
}

TEST_F (Params, ValuesOutsideTheRangeAreClamped)
{
    // Output 99 clamps to its maximum of 24, and Length Sync -3 clamps to its minimum of 0.
    instance.setValues ({ { "Output", 99.0 }, { "Length Sync", -3.0 } });
    EXPECT_NEAR (instance.value (instance.parameterNamed ("Output").id), 24.0, 1.0e-4);
    EXPECT_EQ (instance.value (instance.parameterNamed ("Length Sync").id), 0.0);
}
} // namespace clap_test
