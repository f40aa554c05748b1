#pragma once

#include <juce_core/juce_core.h>

// Value-to-text rules of the float parameters. Each takes the value in range units and the
// host's maximum length, which it ignores.
namespace ParameterText
{
juce::String percent (float value, int maximumLength);
juce::String decibel (float value, int maximumLength);
juce::String millisecond (float value, int maximumLength);
juce::String frequency (float value, int maximumLength);

/** Reads a frequency as typed or as shown: "450", "450 Hz", "1.5 kHz" or "1.5k". Without it
    a host would read its own "20.00 kHz" back as 20 Hz. */
float frequencyFromText (const juce::String& text);
} // namespace ParameterText
