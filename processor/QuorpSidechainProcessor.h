#pragma once

#include "processor/RawParameterValues.h"
#include "processor/curves/CurveFromTransfer.h"
#include "processor/curves/CurveSet.h"
#include "processor/engine/SidechainEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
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

    /** Replaces one curve and publishes its table. Message thread; points must be sanitised,
        curveIndex 0..7, slot 0 or 1. Does not notify the host or the editor. */
    void setCurve (int curveIndex, int slot, const Curve& points);

    /** Renders and publishes the table of every curve the engine plays. */
    void rebuildCurveTables();

    /** One note-on of the MIDI curve transfer (channels 14 to 16). Audio thread only. */
    void handleCurveTransferNote (int channel, int noteNumber, int velocity) noexcept;

    /** Installs a committed MIDI curve transfer, if one waits. Message thread (the timer). */
    void applyPendingCurveTransfer();

    juce::AudioProcessorValueTreeState apvts;
    SidechainEngine engine;

    /** Written only on the message thread under curveMutex; the editor reads it there
        without the lock. The audio thread sees curves only through engine.tables. */
    CurveSet curves;

    /** Written by every block, read by the editor's curve view. */
    std::atomic<double> curveLengthMs { 200.0 };

private:
    static BusesProperties makeBuses();
    void timerCallback() override;
    void collectNotes (const juce::MidiBuffer& midi) noexcept;
    void reportSettledLatency (int32_t newLatency, int numSamples);

    /** Reports the latency of the current settings to the host at once, with no hold. */
    void reportLatencyNow();
    void installDefaultCurves();

    juce::RangedAudioParameter* bypassParameter = nullptr;

    // Audio thread. The two latencies are also set by a state restore on the message thread
    // while blocks may be running, hence atomics; relaxed is enough, each is one value alone.
    int32_t heldNotes = 0;
    std::atomic<int32_t> reportedLatency{ -1 };
    std::atomic<int32_t> pendingLatency{ -1 };
    int32_t latencyHoldSamples = 0;

    // Orders every writer of curves and of the curve tables; never taken on the audio thread.
    std::mutex curveMutex;

    double sampleRate = 48000.0;
    std::vector<int32_t> noteOnOffsets;

    // MIDI curve transfer: transferValues and transferHighDigits belong to the audio thread;
    // pendingCurve is handed to the timer by pendingCurveReady (release/acquire both ways).
    TransferValues transferValues {};
    TransferValues pendingCurve {};
    std::array<int32_t, numTransferValues> transferHighDigits {};
    std::atomic<bool> pendingCurveReady { false };

    const RawParameterValues raw;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorpSidechainProcessor)
};
