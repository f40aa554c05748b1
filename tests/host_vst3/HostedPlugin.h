#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the built VST3 bundle through JUCE's VST3 hosting, as a host does. */
namespace HostedPlugin
{
juce::String bundlePath();

std::unique_ptr<juce::PluginDescription> describe();

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512);

/** The hosted parameter whose host-visible name is `name`, or nullptr. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin, const juce::String& name);

/** Moves a parameter to a normalised value inside a change gesture, as a host does. */
void setNormalised (juce::AudioProcessorParameter& parameter, float normalisedValue);

/** Lets JUCE's message loop run for a while, so timers and async calls get their turn. */
void pumpMessages (int milliseconds);
} // namespace HostedPlugin

/** A fixture that gives each test a freshly loaded plug-in instance, prepared at 48 kHz. */
class HostedPluginTest : public ::testing::Test
{
protected:
    static constexpr double defaultRate = 48000.0;
    static constexpr int defaultBlock = 512;

    void SetUp() override;
    void TearDown() override;

    /** Prepares the plug-in with its current layout and the given rate and block size. */
    void prepare (double sampleRate = defaultRate, int blockSize = defaultBlock);

    /** A buffer as wide as the widest of the plug-in's current inputs and outputs. */
    juce::AudioBuffer<float> makeBuffer (int numSamples) const;

    /** Processes `buffer` in blocks of at most `blockSize` samples; `midi` is offset per block. */
    void processInBlocks (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int blockSize = defaultBlock);

    juce::AudioProcessorParameter& parameter (const juce::String& name);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
