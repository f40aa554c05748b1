/*
 * Sets up and maintains the processor outside the audio callback. Construction creates the buses
 * and the parameter tree, installs the default curves and publishes them to the engine's tables
 * before any block runs. The constructor also clears the MIDI transfer buffers to their empty
 * markers and starts the timer that applies committed curve transfers. Stored curves live behind
 * curveMutex and are copied into engine.tables whenever they change; prepareToPlay republishes all
 * of them and reports the latency at once.
 */
#include "processor/QuorpSidechainProcessor.h"

#include "editor/QuorpSidechainEditor.h"
#include "processor/ChoiceLists.h"
#include "processor/curves/CurveSanitising.h"
#include "processor/curves/DefaultCurves.h"
#include "processor/engine/RoundHalfAway.h"

#include <algorithm>

namespace
{
// Half away from zero: 2.8 ms at 44100 Hz is 123.48, which rounds to 123.
int32_t msToSamples (double ms, double rate)
{
    return roundHalfAway (ms * 0.001 * rate);
}

bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties QuorpSidechainProcessor::makeBuses()
{
    // The sidechain is the second input bus, index 1, which is where findSidechainChannels looks.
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
    installDefaultCurves();
    rebuildCurveTables();
    // This matches the 256-event cap in collectNotes, so push_back never reallocates in the audio
    // callback.
    noteOnOffsets.reserve (256);
    // -1 marks a point not yet received; a commit needs every value at 0 or above.
    transferValues.fill (-1.0f);
    transferHighDigits.fill (-1);
    // At 15 Hz, timerCallback picks up a committed transfer and installs it on the message thread.
    startTimerHz (15);
}

QuorpSidechainProcessor::~QuorpSidechainProcessor()
{
    // Stopping first keeps the timer from running applyPendingCurveTransfer while members are
    // destroyed.
    stopTimer();
}

void QuorpSidechainProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate;
    engine.prepare (newSampleRate, maximumExpectedSamplesPerBlock);
    rebuildCurveTables();
    // Clears the held-note count so notes held before a re-prepare stop counting as held.
    heldNotes = 0;
    // Pending and reported latency are set equal, so reportSettledLatency has nothing to wait for
    // until a parameter changes.
    reportLatencyNow();
}

void QuorpSidechainProcessor::reportLatencyNow()
{
    const auto latency = computeLatencySamples();
    pendingLatency.store (latency, std::memory_order_relaxed);
    reportedLatency.store (latency, std::memory_order_relaxed);
    setLatencySamples (latency);
}

juce::AudioProcessorEditor* QuorpSidechainProcessor::createEditor()
{
    return new QuorpSidechainEditor (*this);
}

bool QuorpSidechainProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    const auto mainInput = layouts.getMainInputChannelSet();

    // The main input must match the main output, and both must be mono or stereo.
    if (! isMonoOrStereo (mainOutput) || mainInput != mainOutput)
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);

        // An empty sidechain (size 0) is accepted, as a disabled bus.
        if (sidechain.size() > 0 && ! isMonoOrStereo (sidechain))
            return false;
    }

    return true;
}

double QuorpSidechainProcessor::getCurveLengthMs (double bpm) const
{
    // Mode 4, Sync, and any out-of-range value fall through to the synced length.
    switch ((int) raw.lenMode.load())
    {
        case 0: return 50.0;
        case 1: return 200.0;
        case 2: return 600.0;
        case 3: return (double) raw.lenMs.load();
        default: break;
    }

    const auto quarters = noteDivisionToQuarters ((int) raw.lenSync.load());
    // "1/4" at 120 bpm gives 1 × 60000 / 120 = 500 ms. A tempo below 1 is treated as 1.
    return quarters * 60000.0 / std::max (bpm, 1.0);
}

int32_t QuorpSidechainProcessor::computeLatencySamples() const
{
    // The rounding here matches snapshotParameters, so this value equals the one processBlock
    // compares against.
    return msToSamples ((double) raw.lookahead.load(), sampleRate)
         + msToSamples ((double) raw.preDuck.load(), sampleRate);
}

void QuorpSidechainProcessor::installDefaultCurves()
{
    const std::scoped_lock lock (curveMutex);
    const auto ring = makeDefaultRingCurve();

    // Ducking curve indices come before firstRingIndex. Each one gets default curves A and B, and
    // the ring index at the same offset gets the ring curve in both slots.
    for (int band = 0; band < CurveSet::firstRingIndex; ++band)
    {
        curves[band][0] = sanitiseCurve (makeDefaultDuckCurveA());
        curves[band][1] = sanitiseCurve (makeDefaultDuckCurveB());
        curves[CurveSet::firstRingIndex + band] = { ring, ring };
    }
}

void QuorpSidechainProcessor::setCurve (int curveIndex, int slot, const Curve& points)
{
    // Callers pass valid indices and a sanitised list; anything else would write out of bounds.
    if (! juce::isPositiveAndBelow (curveIndex, CurveSet::numCurveIndices)
        || ! juce::isPositiveAndBelow (slot, CurveSet::numSlots) || points.empty())
    {
        jassertfalse;
        return;
    }

    // The lock covers both the copy and publishCurve, so rebuildCurveTables cannot interleave with
    // this write.
    const std::scoped_lock lock (curveMutex);
    auto& stored = curves[curveIndex][(size_t) slot];
    stored = points;
    publishCurve (engine.tables[curveTableIndex (curveIndex, slot)], stored);
}

void QuorpSidechainProcessor::rebuildCurveTables()
{
    const std::scoped_lock lock (curveMutex);

    // Both slots of the ducking curves are played; of the ring curves only slot A.
    for (int curveIndex = 0; curveIndex < CurveSet::numCurveIndices; ++curveIndex)
    {
        // With the ducking indices below firstRingIndex, both slots are published; ring indices
        // publish slot 0 only.
        const auto playedSlots = curveIndex < CurveSet::firstRingIndex ? CurveSet::numSlots : 1;

        for (int slot = 0; slot < playedSlots; ++slot)
            publishCurve (engine.tables[curveTableIndex (curveIndex, slot)], curves[curveIndex][(size_t) slot]);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorpSidechainProcessor();
}
