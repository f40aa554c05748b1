/*
 * Translates between JUCE's VST3 host state block and the plug-in's own component state.
 * componentState pulls the base64 text of the host XML's IComponent child. setComponentState
 * writes a new VST3PluginState block holding only that child. productState and productBlock
 * convert between the component state and the product's XML document.
 */
#include "HostedState.h"

namespace HostedState
{
juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostBlock;
    plugin.getStateInformation (hostBlock);

    juce::MemoryBlock component;
    // If the host block is not XML or has no IComponent child, the result stays empty.
    if (auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), (int) hostBlock.getSize()))
        if (auto* node = hostXml->getChildByName ("IComponent"))
            component.fromBase64Encoding (node->getAllSubText());

    return component;
}

void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& component)
{
    juce::XmlElement hostXml ("VST3PluginState");
    hostXml.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock hostBlock;
    juce::AudioProcessor::copyXmlToBinary (hostXml, hostBlock);
    plugin.setStateInformation (hostBlock.getData(), (int) hostBlock.getSize());
}

std::unique_ptr<juce::XmlElement> productState (juce::AudioPluginInstance& plugin)
{
    const auto component = componentState (plugin);
    // Gives null when the component state is not an XML binary block.
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

juce::MemoryBlock productBlock (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace HostedState
