/*
 * Formats float parameter values as text with their unit, and reads frequency text back. The
 * frequency reader multiplies the number by 1000 when its unit starts with "k".
 */
#include "processor/ParameterText.h"

namespace ParameterText
{
juce::String percent (float value, int)
{
    return juce::String (juce::roundToInt (value)) + " %";
}

juce::String decibel (float value, int)
{
    return juce::String (value, 1) + " dB";
}

juce::String millisecond (float value, int)
{
    // Decide on the unrounded value, so 9.999 reads "10.00 ms" and 10 reads "10 ms".
    const auto number = value < 10.0f ? juce::String (value, 2) : juce::String (juce::roundToInt (value));
    return number + " ms";
}

juce::String frequency (float value, int)
{
    // 1500 shows as "1.50 kHz". 999.6 stays below this branch and rounds to "1000 Hz".
    if (value >= 1000.0f)
        return juce::String (value / 1000.0f, 2) + " kHz";

    return juce::String (juce::roundToInt (value)) + " Hz";
}

float frequencyFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto number = trimmed.getFloatValue();
    // Stripping the number's characters leaves the unit: "1.5 kHz" leaves "kHz", so the result is
    // 1.5 × 1000 = 1500.
    const auto unit = trimmed.trimCharactersAtStart ("+-0123456789.eE").trimStart();
    return unit.startsWithIgnoreCase ("k") ? number * 1000.0f : number;
}
} // namespace ParameterText
