/*
 * Binds each parameter ID once, at construction, to the tree's atomic raw value, and records that
 * parameter's default so RawParameter::load() has a fallback. The four-band parameters go through
 * a helper that builds a four-element array from a function mapping a band number to its ID.
 */
#include "processor/RawParameterValues.h"

#include "processor/ParameterIds.h"

RawParameter::RawParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    : value (state.getRawParameterValue (id))
{
    const auto* parameter = state.getParameter (id);
    // getDefaultValue() is normalised 0..1, so it is converted to plain units, the same units as
    // the raw value it replaces.
    defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
}

namespace
{
std::array<RawParameter, 4> perBand (juce::AudioProcessorValueTreeState& state, juce::String (*idOfBand) (int))
{
    // Ties the fixed four entries below to the band count, so a change of numBands fails to
    // compile instead of leaving bands unbound.
    static_assert (ParameterIds::numBands == 4);
    return { RawParameter (state, idOfBand (0)), RawParameter (state, idOfBand (1)), RawParameter (state, idOfBand (2)),
             RawParameter (state, idOfBand (3)) };
}
} // namespace

// Members are initialised in their declaration order in the header; each string must name a
// parameter of the tree's layout.
RawParameterValues::RawParameterValues (juce::AudioProcessorValueTreeState& state)
    : bypass (state, "bypass")
    , source (state, "source")
    , detMode (state, "detMode")
    , scGain (state, "scGain")
    , sens (state, "sens")
    , thresh (state, "thresh")
    , detHpf (state, "detHpf")
    , hold (state, "hold")
    , lenMode (state, "lenMode")
    , lenMs (state, "lenMs")
    , lenSync (state, "lenSync")
    , rate (state, "rate")
    , multiband (state, "multiband")
    , xLow (state, "xLow")
    , xHigh (state, "xHigh")
    , lookahead (state, "lookahead")
    , preDuck (state, "preDuck")
    , smooth (state, "smooth")
    , stereo (state, "stereo")
    , mix (state, "mix")
    , outGain (state, "outGain")
    , solo (state, "solo")
    , listen (state, "listen")
    , duckOn (state, "duckOn")
    , ringOn (state, "ringOn")
    , ringCarrier (state, "ringCarrier")
    , ringEnv (state, "ringEnv")
    , ringBias (state, "ringBias")
    , ringTone (state, "ringTone")
    , depth (perBand (state, ParameterIds::depth))
    , morph (perBand (state, ParameterIds::morph))
    , ringDepth (perBand (state, ParameterIds::ringDepth))
{
}
