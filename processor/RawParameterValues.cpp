#include "processor/RawParameterValues.h"

#include "processor/ParameterIds.h"

RawParameterValues::RawParameterValues (juce::AudioProcessorValueTreeState& state)
    : bypass (state.getRawParameterValue ("bypass")),
      source (state.getRawParameterValue ("source")),
      detMode (state.getRawParameterValue ("detMode")),
      scGain (state.getRawParameterValue ("scGain")),
      sens (state.getRawParameterValue ("sens")),
      thresh (state.getRawParameterValue ("thresh")),
      detHpf (state.getRawParameterValue ("detHpf")),
      hold (state.getRawParameterValue ("hold")),
      lenMode (state.getRawParameterValue ("lenMode")),
      lenMs (state.getRawParameterValue ("lenMs")),
      lenSync (state.getRawParameterValue ("lenSync")),
      rate (state.getRawParameterValue ("rate")),
      multiband (state.getRawParameterValue ("multiband")),
      xLow (state.getRawParameterValue ("xLow")),
      xHigh (state.getRawParameterValue ("xHigh")),
      lookahead (state.getRawParameterValue ("lookahead")),
      preDuck (state.getRawParameterValue ("preDuck")),
      smooth (state.getRawParameterValue ("smooth")),
      stereo (state.getRawParameterValue ("stereo")),
      mix (state.getRawParameterValue ("mix")),
      outGain (state.getRawParameterValue ("outGain")),
      solo (state.getRawParameterValue ("solo")),
      listen (state.getRawParameterValue ("listen")),
      duckOn (state.getRawParameterValue ("duckOn")),
      ringOn (state.getRawParameterValue ("ringOn")),
      ringCarrier (state.getRawParameterValue ("ringCarrier")),
      ringEnv (state.getRawParameterValue ("ringEnv")),
      ringBias (state.getRawParameterValue ("ringBias")),
      ringTone (state.getRawParameterValue ("ringTone"))
{
    for (int band = 0; band < ParameterIds::numBands; ++band)
    {
        depth[(size_t) band] = state.getRawParameterValue (ParameterIds::depth (band));
        morph[(size_t) band] = state.getRawParameterValue (ParameterIds::morph (band));
        ringDepth[(size_t) band] = state.getRawParameterValue (ParameterIds::ringDepth (band));
    }
}
