#include "processor/QuorpSidechainProcessor.h"

#include "processor/ChoiceLists.h"

#include <algorithm>
#include <cmath>

namespace
{
// Times become sample counts rounded to the nearest integer, halves away from zero.
int32_t msToSamples (double ms, double rate)
{
    return (int32_t) std::round (ms * 0.001 * rate);
}

bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties QuorpSidechainProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true);
}

QuorpSidechainProcessor::QuorpSidechainProcessor()
    : juce::AudioProcessor (makeBuses()),
      apvts (*this, nullptr, "QUORP_SIDECHAIN", createLayout()),
      raw (apvts)
{
    bypassParameter = apvts.getParameter ("bypass");
    noteOnOffsets.reserve (256);
    startTimerHz (15);
}

QuorpSidechainProcessor::~QuorpSidechainProcessor()
{
    stopTimer();
}

void QuorpSidechainProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    heldNotes = 0;

    const auto latency = computeLatencySamples();
    pendingLatency = latency;
    reportedLatency = latency;
    setLatencySamples (latency);
}

juce::AudioProcessorEditor* QuorpSidechainProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool QuorpSidechainProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    const auto mainInput = layouts.getMainInputChannelSet();

    if (! isMonoOrStereo (mainOutput) || mainInput != mainOutput)
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);

        if (sidechain.size() > 0 && ! isMonoOrStereo (sidechain))
            return false;
    }

    return true;
}

double QuorpSidechainProcessor::getCurveLengthMs (double bpm) const
{
    switch ((int) raw.lenMode->load())
    {
        case 0: return 50.0;
        case 1: return 200.0;
        case 2: return 600.0;
        case 3: return (double) raw.lenMs->load();
        default: break;
    }

    const auto quarters = noteDivisionToQuarters ((int) raw.lenSync->load());
    return quarters * 60000.0 / std::max (bpm, 1.0);
}

int32_t QuorpSidechainProcessor::computeLatencySamples() const
{
    return msToSamples ((double) raw.lookahead->load(), sampleRate)
         + msToSamples ((double) raw.preDuck->load(), sampleRate);
}

void QuorpSidechainProcessor::timerCallback()
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorpSidechainProcessor();
}
