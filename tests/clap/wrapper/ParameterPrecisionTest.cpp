/*
 * Tests the plain-value precision of qclap::ParameterTable entries on skewed frequency ranges. A
 * minimal processor holds one AudioParameterFloat whose skew centres on the geometric mean of its
 * range. For random values, the entry's toNormalised must round-trip no worse than JUCE's own
 * conversion. toNormalisedForText must give back a plain value never below the input and within a
 * relative 1e-5.
 */
#include "plugin/clap/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>

namespace wrapper_test
{
namespace
{
uint32_t testSeed()
{
    const auto* fromEnvironment = std::getenv ("QS_TEST_SEED");
    // strtoul reads base 10, and text that is not a number gives seed 0.
    const auto seed = fromEnvironment != nullptr ? static_cast<uint32_t> (std::strtoul (fromEnvironment, nullptr, 10)) : 20261213u;
    // The seed is printed so that a failing run can be repeated with the same values.
    std::cout << "QS_TEST_SEED=" << seed << std::endl;
    return seed;
}

/** A processor holding one continuous, skewed frequency parameter. */
class OneParameterProcessor final : public juce::AudioProcessor
{
public:
    OneParameterProcessor (float start, float end)
    {
        juce::NormalisableRange<float> range{ start, end };
        // For 20 to 5000 Hz the centre is 100 Hz, so normalised 0.5 maps to 100 Hz.
        range.setSkewForCentre (std::sqrt (start * end));
        addParameter (new juce::AudioParameterFloat (juce::ParameterID{ "f", 1 }, "F", range, start));
    }

    const juce::String getName() const override { return "One"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

struct SkewedRange
{
    float start;
    float end;
};

class PlainValuePrecision : public ::testing::TestWithParam<SkewedRange>
{
};

TEST_P (PlainValuePrecision, NormalisedValuesGiveThePlainValueBack)
{
    OneParameterProcessor processor (GetParam().start, GetParam().end);
    qclap::ParameterTable table (processor);
    // The table's entry for parameter index 0, the processor's only parameter.
    const auto& entry = *table.at (0);
    const auto& range = entry.ranged->getNormalisableRange();

    std::mt19937 random (testSeed());
    std::uniform_real_distribution<float> anywhere (GetParam().start, GetParam().end);

    for (int i = 0; i < 2000; ++i)
    {
        // Round numbers as well as arbitrary ones: text rules decide on thresholds.
        const auto plain = i % 2 == 0 ? std::round (anywhere (random)) : anywhere (random);
        // The error of JUCE's own plain-to-normalised-to-plain round trip, used as the bound.
        const auto naive = std::abs (range.convertFrom0to1 (range.convertTo0to1 (plain)) - plain);
        const auto nearest = std::abs (range.convertFrom0to1 (entry.toNormalised (plain)) - plain);
        EXPECT_LE (nearest, naive) << plain;

        const auto forText = range.convertFrom0to1 (entry.toNormalisedForText (plain));
        // A value for text must never read back below the plain value. At 1000 Hz it may exceed it
        // by at most 0.01.
        EXPECT_GE (forText, plain) << plain;
        EXPECT_LE (forText - plain, plain * 1.0e-5f) << plain;
    }
}

// Ranges with different spans and centres, from 20 Hz up to 20 kHz.
INSTANTIATE_TEST_SUITE_P (FrequencyRanges, PlainValuePrecision,
                          ::testing::Values (SkewedRange{ 20.0f, 5000.0f },
                                             SkewedRange{ 200.0f, 20000.0f },
                                             SkewedRange{ 30.0f, 3000.0f },
                                             SkewedRange{ 1000.0f, 16000.0f }));
} // namespace wrapper_test
