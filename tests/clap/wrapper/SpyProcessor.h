#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace wrapper_test
{
/** A processor that records what each processBlock call gets: its length, its MIDI (bytes
    and offsets), the first input samples of each channel, a parameter's value and the play
    head's position. Main input and output stereo, a stereo sidechain, two parameters. */
class SpyProcessor final : public juce::AudioProcessor
{
public:
    struct Call
    {
        int numSamples = 0;
        std::vector<std::pair<int, std::vector<uint8_t>>> midi;
        std::vector<float> firstSamples; // one per channel of the process buffer
        float gain = 0.0f;
        double ppq = -1.0;
    };

    SpyProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                              .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true))
    {
        addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID{ "gain", 1 }, "Gain", -24.0f, 24.0f, 0.0f));
        addParameter (mode = new juce::AudioParameterChoice (juce::ParameterID{ "mode", 1 }, "Mode", juce::StringArray{ "A", "B", "C" }, 0));
        calls.reserve (4096);
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        Call call;
        call.numSamples = buffer.getNumSamples();
        call.gain = gain->get();

        for (const auto metadata : midi)
            call.midi.emplace_back (metadata.samplePosition,
                                    std::vector<uint8_t> (metadata.data, metadata.data + metadata.numBytes));

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            call.firstSamples.push_back (buffer.getSample (c, 0));

        if (auto* head = getPlayHead())
            if (const auto position = head->getPosition())
                call.ppq = position->getPpqPosition().orFallback (-1.0);

        // Output: each main channel gets its input plus 1, so the copy back can be checked.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, buffer.getSample (c, i) + 1.0f);

        calls.push_back (std::move (call));
    }

    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    const juce::String getName() const override { return "Spy"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterChoice* mode = nullptr;
    std::vector<Call> calls;
};
} // namespace wrapper_test
