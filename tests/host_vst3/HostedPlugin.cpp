/*
 * Loads the built VST3 bundle through JUCE's hosting layer. bundlePath gives the path compiled in
 * as QS_VST3_BUNDLE, describe scans that bundle, and load instantiates the first class the scan
 * finds. The fixture loads a fresh instance for each test in SetUp but does not prepare it, so a
 * test calls prepare before processing. The parameter and message-loop helpers let tests act on
 * the instance as a host would.
 */
#include "HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace HostedPlugin
{
juce::String bundlePath()
{
    return QS_VST3_BUNDLE;
}

std::unique_ptr<juce::PluginDescription> describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // Fills found with every class JUCE sees in the bundle; only the first one is used.
    format.findAllTypesForFile (found, bundlePath());

    if (found.isEmpty())
        return {};

    // Copied out because the OwnedArray deletes its elements when it goes out of scope.
    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
{
    const auto description = describe();
    // A bundle in which the scan finds nothing gives null, and the fixture's SetUp then fails and
    // names the bundle.
    if (description == nullptr)
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    // A non-empty error is recorded as a non-fatal failure, but the instance is still returned.
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin, const juce::String& name)
{
    // Names are compared after truncation to 1024 characters. The first match wins, so a
    // duplicated name resolves to the lowest index.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

void setNormalised (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace HostedPlugin

void HostedPluginTest::SetUp()
{
    // Loaded at 48 kHz and 512 samples, but not prepared yet.
    plugin = HostedPlugin::load (defaultRate, defaultBlock);
    ASSERT_NE (plugin, nullptr) << "could not load " << HostedPlugin::bundlePath();
}

void HostedPluginTest::TearDown()
{
    // Skipped when loading failed; resources are released before the instance is destroyed.
    if (plugin != nullptr)
        plugin->releaseResources();

    plugin.reset();
}

void HostedPluginTest::prepare (double sampleRate, int blockSize)
{
    // The rate and block size are set before prepareToPlay, so the plug-in sees them while it
    // prepares.
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);

    // The plug-in announces its latency through a component restart, delivered asynchronously.
    HostedPlugin::pumpMessages (50);
}

juce::AudioBuffer<float> HostedPluginTest::makeBuffer (int numSamples) const
{
    // A single buffer carries both inputs and outputs, so its width is the larger of the two. For
    // example, 4 inputs and 2 outputs give 4 channels.
    const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();
    return buffer;
}

void HostedPluginTest::processInBlocks (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int blockSize)
{
    // The last block may be short. For example, 1200 samples in blocks of 512 gives 512, 512 and
    // 176.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        // The block refers to the buffer's own memory starting at start, so the output is written
        // in place.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);

        juce::MidiBuffer blockMidi;
        // Takes only the events in [start, start + length) and shifts them by -start, so their
        // times are relative to the block.
        blockMidi.addEvents (midi, start, length, -start);

        plugin->processBlock (block, blockMidi);
    }
}

juce::AudioProcessorParameter& HostedPluginTest::parameter (const juce::String& name)
{
    auto* found = HostedPlugin::findParameter (*plugin, name);
    // Throws instead of returning null, so a misspelt name fails the test and names the parameter.
    if (found == nullptr)
        throw std::runtime_error (("no parameter named " + name).toStdString());

    return *found;
}
