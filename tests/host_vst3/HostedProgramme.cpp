/*
 * Lays the bad-block programme's sources into a buffer in the hosted plug-in's channel order, and
 * reads one processed channel back as a vector.
 */
#include "HostedProgramme.h"

juce::AudioBuffer<float> programmeBuffer (const juce::AudioPluginInstance& plugin, const BadBlockProgramme& programme)
{
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
                                     BadBlockProgramme::length);
    buffer.clear();
    // Input bus 0 takes left and right, and bus 1 takes the sidechain on both channels.
    // getChannelIndexInProcessBlockBuffer maps each bus and channel to a buffer index. Output-only
    // channels stay silent.
    const std::vector<float>* sources[2][2] = { { &programme.left, &programme.right },
                                                { &programme.sidechain, &programme.sidechain } };

    for (int bus = 0; bus < 2; ++bus)
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (plugin.getChannelIndexInProcessBlockBuffer (true, bus, channel), 0, sources[bus][channel]->data(),
                             BadBlockProgramme::length);

    return buffer;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer (channel);
    return { samples, samples + buffer.getNumSamples() };
}
