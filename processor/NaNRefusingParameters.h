#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** JUCE's parameter ranges let a value that is not a number through every conversion, so a
    host's NaN, a stored "nan" or a text reading as NaN would become the parameter's value, and
    the engine's with it. The parameters of this product use ranges that snap NaN to the
    parameter's default instead: the one place every route to a parameter's value passes
    (setValue, the plain-to-normalised conversion, text, the parameter tree). Infinities stay
    clamped to the ends of the range, as before.
*/
juce::NormalisableRange<float> rangeWithNaNAs (juce::NormalisableRange<float> range, float fallback);

class NaNRefusingFloatParameter : public juce::AudioParameterFloat
{
public:
    NaNRefusingFloatParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                               float defaultValue, const juce::AudioParameterFloatAttributes& attributes);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }

private:
    const juce::NormalisableRange<float> guardedRange;
};

/** Choices and OFF/ON toggles: JUCE rounds a NaN index to whatever the conversion of NaN to an
    integer gives; these take the default choice instead.
*/
class NaNRefusingChoiceParameter : public juce::AudioParameterChoice
{
public:
    NaNRefusingChoiceParameter (const juce::ParameterID& id, const juce::String& name, const juce::StringArray& choices,
                                int defaultIndex);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }

private:
    const juce::NormalisableRange<float> guardedRange;
};
