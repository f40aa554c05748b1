#pragma once

#include "processor/QuorpSidechainProcessor.h"

// Sets a parameter to a plain value as a host would, through its normalised value.
inline void setPlainValue (QuorpSidechainProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** A silent buffer as wide as the widest of the processor's current inputs and outputs. */
inline juce::AudioBuffer<float> silentBufferFor (const juce::AudioProcessor& processor, int numSamples)
{
    juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                     numSamples);
    buffer.clear();
    return buffer;
}
