// A parameter value that is not a number, from a saved project or from the host's events,
// through the built .clap: a stored "nan" restores as the parameter's default and is not saved
// again; a non-finite value event is ignored; the output stays finite and keeps ducking.
#include "ProgrammeRun.h"
#include "StateText.h"
#include "tests/support/StoredNaNText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace clap_test
{
namespace
{
/** The state with the value of every stored parameter replaced by the text. */
std::vector<uint8_t> withEveryParameterValue (const std::vector<uint8_t>& state, const std::string& text)
{
    auto xml = xmlInState (state);

    for (auto at = xml.find ("<PARAM "); at != std::string::npos; at = xml.find ("<PARAM ", at + 1))
    {
        const auto valueStart = xml.find ("value=\"", at) + 7;
        xml.replace (valueStart, xml.find ('"', valueStart) - valueStart, text);
    }

    return stateWithXml (state, xml);
}

class NonFiniteParameterClap : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (instance.isInitialised()); }

    /** Every parameter well away from its default, so that going back to it shows. */
    void moveEveryParameterOffItsDefault()
    {
        std::vector<std::pair<std::string, double>> values;

        for (const auto& info : instance.parameters())
        {
            const auto span = info.max_value - info.min_value;
            const auto low = (info.default_value - info.min_value) < 0.5 * span;
            values.emplace_back (info.name, std::round (info.min_value + (low ? 0.8 : 0.2) * span));
        }

        instance.setValues (values);

        for (const auto& info : instance.parameters())
            ASSERT_NE (instance.value (info.id), info.default_value) << info.name;
    }

    void expectEveryValue (bool atItsDefault, const std::vector<double>& otherwise = {})
    {
        const auto infos = instance.parameters();

        for (size_t i = 0; i < infos.size(); ++i)
        {
            const auto expected = atItsDefault ? infos[i].default_value : otherwise[i];
            EXPECT_NEAR (instance.value (infos[i].id), expected, 1.0e-4 * std::max (1.0, std::abs (expected))) << infos[i].name;
        }
    }

    std::vector<double> currentValues()
    {
        std::vector<double> values;

        for (const auto& info : instance.parameters())
            values.push_back (instance.value (info.id));

        return values;
    }

    /** The programme without a bad block, with the given events in the first block: every
        output sample finite, and, when it should duck, the output ducked where the click after
        the bad block's place is heard.
    */
    void expectFiniteOutput (EventList& firstEvents, bool ducks)
    {
        const auto output = runProgramme (instance, BadBlockProgramme(), firstEvents);

        for (const auto* channel : { &output.left, &output.right })
            for (size_t i = 0; i < channel->size(); ++i)
                ASSERT_TRUE (std::isfinite ((*channel)[i])) << "sample " << i;

        if (ducks)
            EXPECT_LT (BadBlockProgramme::levelAtHitRelativeToBefore (output.left, output.latency), 0.25);
    }

    TestHost host;
    PluginInstance instance{ host };
};

class StoredNaNClap : public NonFiniteParameterClap,
                      public ::testing::WithParamInterface<StoredNaNText>
{
};
} // namespace

TEST_P (StoredNaNClap, RestoresTheDefaultsAndSavesNoNaN)
{
    const auto saved = instance.saveState (4096);
    ASSERT_TRUE (saved.has_value());
    const auto broken = withEveryParameterValue (*saved, GetParam().text);
    ASSERT_NE (std::string (broken.begin(), broken.end()).find (std::string ("value=\"") + GetParam().text), std::string::npos);

    if (GetParam().targetMoved)
        moveEveryParameterOffItsDefault();

    ASSERT_TRUE (instance.loadState (broken, 4096));
    expectEveryValue (true);

    const auto savedAgain = instance.saveState (4096);
    ASSERT_TRUE (savedAgain.has_value());
    const std::string text (savedAgain->begin(), savedAgain->end());
    EXPECT_EQ (text.find ("nan"), std::string::npos);
    EXPECT_EQ (text.find ("NaN"), std::string::npos);

    EventList none;
    expectFiniteOutput (none, true);
}

INSTANTIATE_TEST_SUITE_P (Texts, StoredNaNClap, storedNaNTexts());

// Non-finite value events, in process and in flush, change nothing: the parameters keep the
// values they had.
TEST_F (NonFiniteParameterClap, ValueEventsThatAreNotFiniteAreIgnored)
{
    moveEveryParameterOffItsDefault();
    const auto before = currentValues();

    for (const double value : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity() })
    {
        EventList events;

        for (const auto& info : instance.parameters())
            events.paramValue (0, info.id, value, info.cookie);

        OutputEvents out;
        instance.params->flush (instance.get(), events.get(), out.get());
        expectEveryValue (false, before);

        expectFiniteOutput (events, false);
        expectEveryValue (false, before);
    }
}
} // namespace clap_test
