#pragma once

#include "processor/RawParameterValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <vector>

class QuorpSidechainProcessor : public juce::AudioProcessor,
                                private juce::Timer
{
public:
    QuorpSidechainProcessor();
    ~QuorpSidechainProcessor() override;

    const juce::String getName() const override { return "Quorp Sidechain"; }

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The curve length in ms for the current length mode at the given tempo. */
    double getCurveLengthMs (double bpm) const;

    /** Lookahead plus pre-duck in samples at the prepared rate. */
    int32_t computeLatencySamples() const;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    juce::AudioProcessorValueTreeState apvts;

private:
    static BusesProperties makeBuses();
    void timerCallback() override;

    juce::RangedAudioParameter* bypassParameter = nullptr;

    // Audio thread.
    int32_t heldNotes = 0;
    int32_t reportedLatency = -1;
    int32_t pendingLatency = -1;
    int32_t latencyHoldSamples = 0;

public:
    /** Written by every block, read by the editor's curve view. */
    std::atomic<double> curveLengthMs { 200.0 };

private:
    double sampleRate = 48000.0;
    std::vector<int32_t> noteOnOffsets;

    const RawParameterValues raw;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorpSidechainProcessor)
};
