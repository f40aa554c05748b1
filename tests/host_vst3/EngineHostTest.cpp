// What a host hears from the built VST3: ducking from a sidechain click, a MIDI note and the
// tempo grid, and with nothing to trigger, the input delayed by exactly the reported latency.
#include "HostedPlugin.h"

#include <random>

namespace
{
/** A play head that plays from a position and moves on with every block. */
struct MovingPlayHead : juce::AudioPlayHead
{
    double ppq = 0.0;
    double bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeSignature (TimeSignature{ 4, 4 });
        return info;
    }
};

class HostedEngine : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();

        if (plugin != nullptr)
            prepare();
    }

    /** Steady noise on the main pair and silence on the sidechain, when there is one. */
    juce::AudioBuffer<float> programme (int numSamples, float level = 0.25f)
    {
        auto buffer = makeBuffer (numSamples);
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-level, level);

        for (int channel = 0; channel < plugin->getMainBusNumInputChannels(); ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, noise (random));

        return buffer;
    }

    /** The output level relative to the input level around a sample, both taken over the
        same window, the input delayed by the latency.
    */
    static float relativeLevel (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, int latency,
                                int from, int length)
    {
        const auto out = output.getRMSLevel (0, from, length);
        const auto in = input.getRMSLevel (0, from - latency, length);
        return out / in;
    }

    void setChoice (const juce::String& name, int index, int numItems)
    {
        HostedPlugin::setNormalised (parameter (name), (float) index / (float) (numItems - 1));
    }
};
} // namespace

TEST_F (HostedEngine, ReportsTheDefaultLookaheadAsLatency)
{
    EXPECT_EQ (plugin->getLatencySamples(), 134);
}

TEST_F (HostedEngine, WithoutATriggerTheOutputIsTheInputDelayedByTheLatency)
{
    const auto input = programme (8192);
    auto output = input;
    processInBlocks (output, {});
    const int latency = plugin->getLatencySamples();
    ASSERT_GT (latency, 0);

    for (int channel = 0; channel < plugin->getMainBusNumOutputChannels(); ++channel)
        for (int i = latency; i < 8192; ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i - latency)) << channel << ", " << i;
}

TEST_F (HostedEngine, SidechainClickDucksTheOutputWhereTheClickIsHeard)
{
    ASSERT_GE (plugin->getTotalNumInputChannels(), 4) << "the sidechain bus is on by default";
    const int click = 12000;
    const auto input = programme (24000);
    auto output = input;
    const int sidechainChannel = plugin->getChannelIndexInProcessBlockBuffer (true, 1, 0);
    output.setSample (sidechainChannel, click, 1.0f);
    processInBlocks (output, {});
    const int latency = plugin->getLatencySamples();

    EXPECT_NEAR (relativeLevel (output, input, latency, click - 2000, 1500), 1.0f, 1.0e-6f) << "before the hit";
    EXPECT_LT (relativeLevel (output, input, latency, click + latency, 100), 0.25f) << "where the hit is heard";
    EXPECT_NEAR (relativeLevel (output, input, latency, click + latency + 6000, 2000), 1.0f, 1.0e-3f)
        << "after the 200 ms curve";
}

TEST_F (HostedEngine, MidiNoteDucksAtItsOffset)
{
    setChoice ("Trigger Source", 1, 4); // MIDI
    const int note = 10000;
    const auto input = programme (20000);
    auto output = input;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), note);
    processInBlocks (output, midi);
    const int latency = plugin->getLatencySamples();

    EXPECT_NEAR (relativeLevel (output, input, latency, note - 1000, 1000), 1.0f, 1.0e-6f);
    EXPECT_LT (relativeLevel (output, input, latency, note + latency, 100), 0.25f);
}

TEST_F (HostedEngine, TempoGridFiresWhileTheHostPlays)
{
    setChoice ("Trigger Source", 2, 4); // Tempo, a step every quarter note
    MovingPlayHead playHead;
    playHead.ppq = 0.5; // the first step comes at ppq 1, 12000 samples in at 120 bpm
    plugin->setPlayHead (&playHead);

    const auto input = programme (40000);
    auto output = input;

    for (int start = 0; start < output.getNumSamples(); start += defaultBlock)
    {
        const int length = std::min (defaultBlock, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        juce::MidiBuffer none;
        plugin->processBlock (block, none);
        playHead.ppq += length * 120.0 / 60.0 / defaultRate;
    }

    plugin->setPlayHead (nullptr);
    const int latency = plugin->getLatencySamples();
    EXPECT_NEAR (relativeLevel (output, input, latency, 10000, 1500), 1.0f, 1.0e-6f) << "before the step";
    EXPECT_LT (relativeLevel (output, input, latency, 12000 + latency, 100), 0.25f) << "at the step";
    EXPECT_NEAR (relativeLevel (output, input, latency, 34000, 1500), 1.0f, 1.0e-3f) << "before the next step";
    EXPECT_LT (relativeLevel (output, input, latency, 36000 + latency, 100), 0.25f) << "at the next step, a quarter later";
}
