#include "processor/NaNRefusingParameters.h"

#include <cmath>

juce::NormalisableRange<float> rangeWithNaNAs (juce::NormalisableRange<float> range, float fallback)
{
    // The conversions are those of the given range, which keeps its own skew, interval and
    // mapping functions; only a NaN snaps differently.
    juce::NormalisableRange<float> guarded (
        range.start, range.end, [range] (float, float, float proportion)
        { return range.convertFrom0to1 (proportion); },
        [range] (float, float, float value)
        { return range.convertTo0to1 (value); },
        [range, fallback] (float, float, float value)
        { return std::isnan (value) ? fallback : range.snapToLegalValue (value); });

    // Read by those who show the range (slider steps, host step counts); the functions above
    // do the converting.
    guarded.interval = range.interval;
    guarded.skew = range.skew;
    guarded.symmetricSkew = range.symmetricSkew;
    return guarded;
}

NaNRefusingFloatParameter::NaNRefusingFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                                      juce::NormalisableRange<float> range, float defaultValue,
                                                      const juce::AudioParameterFloatAttributes& attributes)
    : juce::AudioParameterFloat (id, name, range, defaultValue, attributes)
    , guardedRange (rangeWithNaNAs (range, range.snapToLegalValue (defaultValue)))
{
}

NaNRefusingChoiceParameter::NaNRefusingChoiceParameter (const juce::ParameterID& id, const juce::String& name,
                                                        const juce::StringArray& choices, int defaultIndex)
    : juce::AudioParameterChoice (id, name, choices, defaultIndex)
    , guardedRange (rangeWithNaNAs (juce::AudioParameterChoice::getNormalisableRange(), (float) defaultIndex))
{
}
