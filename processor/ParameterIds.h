#pragma once

#include <juce_core/juce_core.h>

namespace ParameterIds
{
// The per-band IDs: a prefix joined with the band number, except that the full band's ring
// depth is the bare prefix.
inline juce::String depth (int band)     { return "depth" + juce::String (band); }
inline juce::String morph (int band)     { return "morph" + juce::String (band); }
inline juce::String ringDepth (int band) { return band == 0 ? juce::String ("ringDepth") : "ringDepth" + juce::String (band); }

constexpr int numBands = 4;
constexpr int parameterVersion = 1;
} // namespace ParameterIds
