/*
 * Tests that check the parameters QuorpSidechainProcessor shows a host: their count, order, IDs,
 * names and version hints, the bypass parameter, the ParameterText rules, the text each parameter
 * shows through its own range, where the middle of the frequency controls lands, the defaults, and
 * how typed frequency text is read back. The ParameterLayoutTest fixture owns one processor and
 * finds parameters by ID through its apvts. The parameterised suites derive from this fixture when
 * they need a live parameter, and use plain TestWithParam when they only call a ParameterText
 * function.
 */
#include "processor/ParameterText.h"
#include "processor/QuorpSidechainProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One row of the expected host layout: the parameter ID, which is what state and automation key
// on, and the display name the host shows.
struct ParameterRow
{
    const char* id;
    const char* name;
};

// The host order of the parameters: indices are what hosts store in their automation.
const ParameterRow expectedOrder[] = {
    { "depth0", "Duck Depth" },
    { "ringOn", "Ring On" },
    { "duckOn", "Duck On" },
    { "source", "Trigger Source" },
    { "detMode", "Detection Mode" },
    { "lenMode", "Length Mode" },
    { "lenMs", "Length" },
    { "lenSync", "Length Sync" },
    { "ringDepth", "Ring Depth" },
    { "ringCarrier", "Ring Carrier" },
    { "ringEnv", "Ring Env Follow" },
    { "ringBias", "Ring AM/RM" },
    { "ringTone", "Ring Tone" },
    { "morph0", "Duck Morph A>B" },
    { "scGain", "Sidechain Gain" },
    { "sens", "Sensitivity" },
    { "thresh", "Threshold" },
    { "detHpf", "Detect HPF" },
    { "hold", "Retrigger Hold" },
    { "rate", "Tempo Rate" },
    { "multiband", "Multiband" },
    { "xLow", "Low Crossover" },
    { "xHigh", "High Crossover" },
    { "ringDepth1", "Low Ring Depth" },
    { "depth1", "Low Duck Depth" },
    { "morph1", "Low Duck Morph A>B" },
    { "ringDepth2", "Mid Ring Depth" },
    { "depth2", "Mid Duck Depth" },
    { "morph2", "Mid Duck Morph A>B" },
    { "ringDepth3", "High Ring Depth" },
    { "depth3", "High Duck Depth" },
    { "morph3", "High Duck Morph A>B" },
    { "solo", "Band Solo" },
    { "lookahead", "Lookahead" },
    { "smooth", "Smooth" },
    { "stereo", "Stereo Mode" },
    { "mix", "Mix" },
    { "outGain", "Output" },
    { "listen", "Listen Sidechain" },
    { "bypass", "Bypass" },
    { "preDuck", "Pre-Duck" },
};

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // Finds a parameter by ID; on failure the expectation's message names the ID, so a renamed or
    // removed parameter identifies itself.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Converts the plain value to 0..1 through the parameter's own range before asking for text,
    // so range, skew and text function are tested together, as a host drives them; 1024 is the
    // maximum text length.
    juce::String textAt (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (plainValue), 1024);
    }

    // gtest builds a fresh fixture for each test, so every test starts from a processor with all
    // parameters at their defaults.
    QuorpSidechainProcessor processor;
};
} // namespace

TEST_F (ParameterLayoutTest, HostSeesFortyOneParametersInTableOrder)
{
    const auto& parameters = processor.getParameters();
    // ASSERT rather than EXPECT, so that the loop below never indexes past the 41 rows of
    // expectedOrder.
    ASSERT_EQ (parameters.size(), 41);

    std::set<juce::String> seen;
    for (int i = 0; i < parameters.size(); ++i)
    {
        // getParameters yields the base parameter type; the cast is needed for the ID, and the
        // ASSERT stops the test at the first parameter that is not ranged.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (expectedOrder[i].id)) << "index " << i;
        EXPECT_EQ (p->getName (1024), juce::String (expectedOrder[i].name)) << "index " << i;
        EXPECT_EQ (p->getVersionHint(), 1) << p->getParameterID();
        // set::insert returns false as its second member when the ID is already present, which
        // flags a duplicate.
        EXPECT_TRUE (seen.insert (p->getParameterID()).second) << "duplicate " << p->getParameterID();
    }
}

TEST_F (ParameterLayoutTest, BypassParameterIsTheHostBypass)
{
    // Compares pointers, so the host bypass must be the very object the apvts holds under
    // "bypass", not an equal copy.
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));
}

// label names the generated test, rule is a ParameterText function, value is a plain value and
// text the exact expected string.
struct TextCase
{
    const char* label;
    juce::String (*rule) (float, int);
    float value;
    const char* text;
};

class TextRuleTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (TextRuleTest, ShowsTheExactText)
{
    const auto& c = GetParam();
    // The second argument to the rule is 0 in every case.
    EXPECT_EQ (c.rule (c.value, 0), juce::String (c.text));
}

// gtest accepts only letters, digits and underscores in generated names, so every label here keeps
// to those.
std::string caseName (const ::testing::TestParamInfo<TextCase>& info)
{
    return info.param.label;
}

using namespace ParameterText;

// Each parameter's default through its rule. Frequency switches to kHz with two decimals at 1000
// Hz (1000 gives "1.00 kHz", 120 gives "120 Hz"), milliseconds show two decimals below 10 ms
// ("2.80 ms") and none above, decibels one decimal (1.09 gives "1.1 dB").
INSTANTIATE_TEST_SUITE_P (
    Defaults, TextRuleTest,
    ::testing::Values (TextCase { "depth0", percent, 100.0f, "100 %" }, TextCase { "lenMs", millisecond, 200.0f, "200 ms" },
                       TextCase { "ringTone", frequency, 20000.0f, "20.00 kHz" }, TextCase { "scGain", decibel, 0.0f, "0.0 dB" },
                       TextCase { "thresh", decibel, 1.09f, "1.1 dB" }, TextCase { "detHpf", frequency, 1000.0f, "1.00 kHz" },
                       TextCase { "hold", millisecond, 50.0f, "50 ms" }, TextCase { "xLow", frequency, 120.0f, "120 Hz" },
                       TextCase { "xHigh", frequency, 3000.0f, "3.00 kHz" }, TextCase { "lookahead", millisecond, 2.8f, "2.80 ms" },
                       TextCase { "smooth", millisecond, 1.25f, "1.25 ms" }, TextCase { "preDuck", millisecond, 0.0f, "0.00 ms" },
                       TextCase { "outGain", decibel, 0.0f, "0.0 dB" }),
    caseName);

// The unit or format is chosen by the unrounded value. For example, 9.999 ms is below 10 and so
// keeps two decimals, rounding to "10.00 ms", and 999.6 Hz stays in Hz and rounds to "1000 Hz".
// The percent cases expect halves to go to the even neighbour: 12.5 gives 12, 13.5 gives 14.
INSTANTIATE_TEST_SUITE_P (
    EdgesAndRounding, TextRuleTest,
    ::testing::Values (TextCase { "gainFloor", decibel, -24.0f, "-24.0 dB" }, TextCase { "lengthTop", millisecond, 4000.0f, "4000 ms" },
                       TextCase { "toneFloor", frequency, 200.0f, "200 Hz" }, TextCase { "halfDown", percent, 12.5f, "12 %" },
                       TextCase { "halfUp", percent, 13.5f, "14 %" }, TextCase { "justBelowTenMs", millisecond, 9.999f, "10.00 ms" },
                       TextCase { "tenMs", millisecond, 10.0f, "10 ms" }, TextCase { "justBelowKilo", frequency, 999.6f, "1000 Hz" },
                       TextCase { "kilo", frequency, 1000.0f, "1.00 kHz" }),
    caseName);

struct HostTextCase
{
    const char* id;
    float plainValue;
    const char* text;
};

// Inherits the fixture for its processor and textAt; WithParamInterface adds GetParam for the
// cases.
class HostTextTest : public ParameterLayoutTest,
                     public ::testing::WithParamInterface<HostTextCase>
{
};

// What a host shows: the text of a normalised value, through the parameter's own range.
TEST_P (HostTextTest, ParameterShowsItsText)
{
    const auto& c = GetParam();
    EXPECT_EQ (textAt (c.id, c.plainValue), juce::String (c.text));
}

// Besides the numeric rules, these cases reach the choice and toggle parameters, whose text is
// picked by the plain index: ringOn 0 shows "OFF", lenSync 6 shows "1/4" and source 3 shows "SC +
// MIDI".
INSTANTIATE_TEST_SUITE_P (
    Parameters, HostTextTest,
    ::testing::Values (HostTextCase { "depth0", 100.0f, "100 %" }, HostTextCase { "scGain", -24.0f, "-24.0 dB" },
                       HostTextCase { "outGain", -24.0f, "-24.0 dB" }, HostTextCase { "lenMs", 4000.0f, "4000 ms" },
                       HostTextCase { "ringTone", 200.0f, "200 Hz" }, HostTextCase { "ringTone", 20000.0f, "20.00 kHz" },
                       HostTextCase { "xLow", 120.0f, "120 Hz" }, HostTextCase { "lookahead", 2.8f, "2.80 ms" },
                       HostTextCase { "mix", 12.5f, "12 %" }, HostTextCase { "ringOn", 0.0f, "OFF" },
                       HostTextCase { "duckOn", 1.0f, "ON" }, HostTextCase { "lenSync", 6.0f, "1/4" },
                       HostTextCase { "source", 3.0f, "SC + MIDI" }));

// centre is the plain value expected at half travel; tolerance is an absolute margin in the same
// unit.
struct CentreCase
{
    const char* id;
    float centre;
    float tolerance;
};

class SkewCentreTest : public ParameterLayoutTest,
                       public ::testing::WithParamInterface<CentreCase>
{
};

TEST_P (SkewCentreTest, MiddleOfTheControlIsTheGeometricMean)
{
    const auto& c = GetParam();
    // convertFrom0to1 (0.5) is the plain value at the middle of the control. For ringTone, 2000 is
    // the geometric mean of 200 and 20000, the ends its host texts use: sqrt (200 × 20000) = 2000.
    EXPECT_NEAR (parameter (c.id).convertFrom0to1 (0.5f), c.centre, c.tolerance);
}

// Each ID appears only once in this suite, so the ID alone is enough as a test name.
INSTANTIATE_TEST_SUITE_P (FrequencyRanges, SkewCentreTest,
                          ::testing::Values (CentreCase { "ringTone", 2000.0f, 0.5f },
                                             CentreCase { "detHpf", 316.227766f, 0.1f },
                                             CentreCase { "xLow", 300.0f, 0.1f },
                                             CentreCase { "xHigh", 4000.0f, 0.5f }),
                          [] (const auto& info) { return std::string (info.param.id); });

TEST_F (ParameterLayoutTest, DefaultsAreTheTableDefaults)
{
    // Defaults are stored normalised, so each one is mapped back through the parameter's range
    // before comparing.
    auto plainDefault = [this] (const char* id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getDefaultValue());
    };

    EXPECT_FLOAT_EQ (plainDefault ("lenMode"), 1.0f);
    EXPECT_FLOAT_EQ (plainDefault ("ringCarrier"), 1.0f);
    EXPECT_FLOAT_EQ (plainDefault ("duckOn"), 1.0f);
    EXPECT_FLOAT_EQ (plainDefault ("rate"), 6.0f);
    // NEAR rather than FLOAT_EQ, because 1.09 and 2.8 do not survive the trip to 0..1 and back
    // exactly.
    EXPECT_NEAR (plainDefault ("thresh"), 1.09f, 1.0e-4f);
    EXPECT_NEAR (plainDefault ("lookahead"), 2.8f, 1.0e-4f);
    EXPECT_FLOAT_EQ (plainDefault ("ringTone"), 20000.0f);
}

namespace
{
// label names the test; typed is the text the host hands over; expected is the plain value in Hz.
struct TypedFrequencyCase
{
    const char* label;
    const char* id;
    const char* typed;
    float expected;
};

class TypedFrequencyTest : public ParameterLayoutTest,
                           public ::testing::WithParamInterface<TypedFrequencyCase>
{
};
} // namespace

// A host reads typed text, and its own displayed text, back through the parameter.
TEST_P (TypedFrequencyTest, ReadsKilohertzAndHertz)
{
    const auto& c = GetParam();
    auto& p = parameter (c.id);
    // getValueForText returns a normalised value, so it is mapped back to plain. The tolerance
    // scales with the value: ±2 Hz at 20000 and ±0.045 Hz at 450.
    EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.typed)), c.expected, c.expected * 1.0e-4f);
}

// These cases cover the "kHz" suffix, the short "k", "Hz", a bare number read as Hz, and spaces
// around the text.
INSTANTIATE_TEST_SUITE_P (
    Texts, TypedFrequencyTest,
    ::testing::Values (TypedFrequencyCase { "shownKilohertz", "ringTone", "20.00 kHz", 20000.0f },
                       TypedFrequencyCase { "typedKilohertz", "ringTone", "1.5 kHz", 1500.0f },
                       TypedFrequencyCase { "shortK", "xHigh", "4k", 4000.0f },
                       TypedFrequencyCase { "shownHertz", "xLow", "120 Hz", 120.0f },
                       TypedFrequencyCase { "bareNumber", "detHpf", "450", 450.0f },
                       TypedFrequencyCase { "spacesAround", "detHpf", "  2.5 kHz ", 2500.0f }),
    [] (const auto& info) { return std::string (info.param.label); });
