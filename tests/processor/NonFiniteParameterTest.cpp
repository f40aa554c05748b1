// A value that is not a number must never become a parameter's value or reach the engine, by
// whatever route it comes: a host's normalised value, a plain value or a text, a stored state.
#include "CurveTestHelpers.h"

#include <cmath>
#include <limits>

namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();
constexpr int numParameters = 41;

juce::RangedAudioParameter& parameterAt (QuorpSidechainProcessor& processor, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}

/** Moves a parameter well away from its default, so that going back to it shows. */
void moveAwayFromDefault (juce::RangedAudioParameter& parameter)
{
    parameter.setValueNotifyingHost (parameter.getDefaultValue() < 0.5f ? 0.8f : 0.2f);
    ASSERT_NE (parameter.getValue(), parameter.getDefaultValue()) << parameter.paramID;
}

float defaultPlainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

/** A sine on the main pair and a click on the sidechain, so that the output ducks. */
juce::AudioBuffer<float> programme (const QuorpSidechainProcessor& processor, int numSamples)
{
    auto buffer = silentBufferFor (processor, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, 0.5f * std::sin (0.05f * (float) i * (float) (channel + 1)));

    buffer.setSample (processor.getChannelIndexInProcessBlockBuffer (true, 1, 0), numSamples / 4, 1.0f);
    return buffer;
}

juce::AudioBuffer<float> processInBlocks (QuorpSidechainProcessor& processor, juce::AudioBuffer<float> buffer)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (512, buffer.getNumSamples() - start));
        processor.processBlock (block, midi);
    }

    return buffer;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

class EveryParameter : public ::testing::TestWithParam<int>
{
protected:
    QuorpSidechainProcessor processor;
    juce::RangedAudioParameter& parameter = parameterAt (processor, GetParam());
};
} // namespace

TEST_P (EveryParameter, TakesItsDefaultForANaNAndClampsInfinities)
{
    const auto defaultValue = parameter.getDefaultValue();
    const auto* raw = processor.apvts.getRawParameterValue (parameter.paramID);

    moveAwayFromDefault (parameter);
    parameter.setValueNotifyingHost (notANumber); // a host's or an attachment's normalised value
    EXPECT_EQ (parameter.getValue(), defaultValue) << parameter.paramID;
    EXPECT_EQ (raw->load(), defaultPlainValue (parameter)) << parameter.paramID;

    moveAwayFromDefault (parameter);
    EXPECT_EQ (parameter.convertTo0to1 (notANumber), defaultValue) << parameter.paramID << ": a plain value";
    EXPECT_TRUE (std::isfinite (parameter.getValueForText ("nan"))) << parameter.paramID << ": a text";

    parameter.setValueNotifyingHost (infinity);
    EXPECT_EQ (parameter.getValue(), 1.0f) << parameter.paramID;
    parameter.setValueNotifyingHost (-infinity);
    EXPECT_EQ (parameter.getValue(), 0.0f) << parameter.paramID;
}

INSTANTIATE_TEST_SUITE_P (Parameters, EveryParameter, ::testing::Range (0, numParameters));

namespace
{
struct StoredValue
{
    const char* text;
    float expectedNormalised; // NaN: the parameter's default
};

void PrintTo (const StoredValue& stored, std::ostream* out)
{
    *out << '"' << stored.text << '"';
}

// The target either fresh, every parameter at its default (a restore that changes no value),
// or with every parameter moved off its default.
class StoredNonFiniteValue : public ::testing::TestWithParam<std::tuple<StoredValue, bool>>
{
protected:
    /** A state block of a processor with every parameter moved off its default, every stored
        value then replaced by the text.
    */
    juce::MemoryBlock stateWithEveryValueAs (const juce::String& text)
    {
        for (int i = 0; i < numParameters; ++i)
            moveAwayFromDefault (parameterAt (source, i));

        const auto block = saveState (source);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

        for (auto* node : xml->getChildWithTagNameIterator ("PARAM"))
            node->setAttribute ("value", text);

        juce::MemoryBlock changed;
        juce::AudioProcessor::copyXmlToBinary (*xml, changed);
        return changed;
    }

    QuorpSidechainProcessor source, target;
};
} // namespace

TEST_P (StoredNonFiniteValue, RestoresAsTheDefaultOrTheRangeEndAndIsNotSavedAgain)
{
    const auto [stored, targetMoved] = GetParam();
    const auto [text, expectedNormalised] = stored;

    if (targetMoved)
        for (int i = 0; i < numParameters; ++i)
            moveAwayFromDefault (parameterAt (target, i));

    restoreState (target, stateWithEveryValueAs (text));

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& parameter = parameterAt (target, i);
        const auto expected = std::isnan (expectedNormalised) ? parameter.getDefaultValue() : expectedNormalised;
        EXPECT_EQ (parameter.getValue(), expected) << parameter.paramID;
    }

    target.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (allFinite (processInBlocks (target, programme (target, 4096))));

    const auto block = saveState (target);
    const auto saved = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize())->toString();
    EXPECT_FALSE (saved.containsIgnoreCase ("nan")) << saved;
}

INSTANTIATE_TEST_SUITE_P (Texts, StoredNonFiniteValue,
                          ::testing::Combine (::testing::Values (StoredValue{ "nan", notANumber }, StoredValue{ "NaN", notANumber },
                                                                 StoredValue{ "-nan", notANumber }, StoredValue{ "inf", 1.0f },
                                                                 StoredValue{ "-inf", 0.0f }),
                                              ::testing::Bool()));

// However a raw value came to be NaN, the engine gets the parameter's default.
TEST (RawParameterValue, ThatIsNotANumberReachesTheEngineAsTheDefault)
{
    QuorpSidechainProcessor withNaNs, withDefaults;

    for (auto* processor : { &withNaNs, &withDefaults })
        processor->prepareToPlay (48000.0, 512);

    for (auto* parameter : withNaNs.getParameters())
        withNaNs.apvts.getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID)->store (notANumber);

    const auto expected = processInBlocks (withDefaults, programme (withDefaults, 8192));
    const auto output = processInBlocks (withNaNs, programme (withNaNs, 8192));

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << channel << ", " << i;

    EXPECT_LT (output.getRMSLevel (0, 2048 + 200, 200), 0.5f * output.getRMSLevel (0, 1000, 200)) << "it ducks";
}
