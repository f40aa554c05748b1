#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>

/** One parameter's raw value, through a pointer taken once from the parameter tree (which owns
    the value for its lifetime). A value that is not finite reads as the parameter's default:
    the parameters refuse NaN themselves, and this keeps any other way a bad value might take
    from reaching the engine.
*/
class RawParameter
{
public:
    RawParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    float load() const noexcept
    {
        const float v = value->load();
        return std::isfinite (v) ? v : defaultValue;
    }

private:
    const std::atomic<float>* value;
    float defaultValue;
};

/** The parameters' raw values, one per parameter ID, so that the audio thread never looks a
    parameter up by name. A raw value is the plain value: a percentage, dB, ms or Hz, a choice
    index, or 0/1 for an OFF/ON toggle. */
struct RawParameterValues
{
    explicit RawParameterValues (juce::AudioProcessorValueTreeState& state);

    RawParameter bypass;
    RawParameter source;
    RawParameter detMode;
    RawParameter scGain;
    RawParameter sens;
    RawParameter thresh;
    RawParameter detHpf;
    RawParameter hold;
    RawParameter lenMode;
    RawParameter lenMs;
    RawParameter lenSync;
    RawParameter rate;
    RawParameter multiband;
    RawParameter xLow;
    RawParameter xHigh;
    RawParameter lookahead;
    RawParameter preDuck;
    RawParameter smooth;
    RawParameter stereo;
    RawParameter mix;
    RawParameter outGain;
    RawParameter solo;
    RawParameter listen;
    RawParameter duckOn;
    RawParameter ringOn;
    RawParameter ringCarrier;
    RawParameter ringEnv;
    RawParameter ringBias;
    RawParameter ringTone;
    std::array<RawParameter, 4> depth;
    std::array<RawParameter, 4> morph;
    std::array<RawParameter, 4> ringDepth;
};
