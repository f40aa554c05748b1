#include "processor/QuorpSidechainProcessor.h"

void QuorpSidechainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // The main output shares the main input's channels, so audio passes through untouched.
    juce::ignoreUnused (buffer);
}
