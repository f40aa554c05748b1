#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in's state as a VST3 host keeps it: JUCE's host wraps the plug-in's component
    state, base64-encoded, in its own XML block; inside is the product's own state block.
*/
namespace HostedState
{
juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin);

void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& component);

/** The product's own state document inside the component state. */
std::unique_ptr<juce::XmlElement> productState (juce::AudioPluginInstance& plugin);

/** A product state block holding the document. */
juce::MemoryBlock productBlock (const juce::XmlElement& xml);
} // namespace HostedState
