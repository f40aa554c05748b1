#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The parameters' raw values, one pointer per parameter ID, taken once from the parameter tree
    so that the audio thread never looks a parameter up by name. A raw value is the plain value:
    a percentage, dB, ms or Hz, a choice index, or 0/1 for an OFF/ON toggle. The pointers are
    owned by the parameter tree and stay valid for its lifetime. */
struct RawParameterValues
{
    explicit RawParameterValues (juce::AudioProcessorValueTreeState& state);

    std::atomic<float>* bypass;
    std::atomic<float>* source;
    std::atomic<float>* detMode;
    std::atomic<float>* scGain;
    std::atomic<float>* sens;
    std::atomic<float>* thresh;
    std::atomic<float>* detHpf;
    std::atomic<float>* hold;
    std::atomic<float>* lenMode;
    std::atomic<float>* lenMs;
    std::atomic<float>* lenSync;
    std::atomic<float>* rate;
    std::atomic<float>* multiband;
    std::atomic<float>* xLow;
    std::atomic<float>* xHigh;
    std::atomic<float>* lookahead;
    std::atomic<float>* preDuck;
    std::atomic<float>* smooth;
    std::atomic<float>* stereo;
    std::atomic<float>* mix;
    std::atomic<float>* outGain;
    std::atomic<float>* solo;
    std::atomic<float>* listen;
    std::atomic<float>* duckOn;
    std::atomic<float>* ringOn;
    std::atomic<float>* ringCarrier;
    std::atomic<float>* ringEnv;
    std::atomic<float>* ringBias;
    std::atomic<float>* ringTone;
    std::array<std::atomic<float>*, 4> depth;
    std::array<std::atomic<float>*, 4> morph;
    std::array<std::atomic<float>*, 4> ringDepth;
};
