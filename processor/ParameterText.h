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
} // namespace ParameterText
