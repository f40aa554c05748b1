// The processor's audio callback: gathers one block's channels, transport, MIDI triggers and
// parameter snapshot, reports a settled latency, and hands everything to the engine.
#include "processor/QuorpSidechainProcessor.h"

#include "processor/ChoiceLists.h"
#include "processor/engine/RoundHalfAway.h"
#include "processor/engine/StoreIfChanged.h"

#include <algorithm>

namespace
{
constexpr int maxNoteOnOffsets = 256;
constexpr double latencyHoldSeconds = 0.3;

struct MainChannels
{
    float* pointers[2]{};
    int count = 0;
};

struct SidechainChannels
{
    const float* pointers[2]{};
    int count = 0;
};

/** The first input bus's channels, as many as both the first input and the first output
    bus have; the engine processes them in place.
*/
MainChannels findMainChannels (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    MainChannels main;
    const auto* input = processor.getBus (true, 0);
    const auto* output = processor.getBus (false, 0);
    const int inputs = input != nullptr ? input->getNumberOfChannels() : 0;
    const int outputs = output != nullptr ? output->getNumberOfChannels() : 0;
    const int wanted = std::min ({ inputs, outputs, 2 });

    for (int channel = 0; channel < wanted; ++channel)
    {
        const int index = processor.getChannelIndexInProcessBlockBuffer (true, 0, channel);

        if (index >= buffer.getNumChannels())
            break;

        main.pointers[channel] = buffer.getWritePointer (index);
        main.count = channel + 1;
    }

    return main;
}

/** The second input bus's first two channels, when that bus is there and enabled. */
SidechainChannels findSidechainChannels (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& buffer)
{
    SidechainChannels sidechain;

    if (processor.getBusCount (true) < 2)
        return sidechain;

    const int available = std::min (processor.getBus (true, 1)->getNumberOfChannels(), 2);

    for (int channel = 0; channel < available; ++channel)
    {
        const int index = processor.getChannelIndexInProcessBlockBuffer (true, 1, channel);

        if (index >= buffer.getNumChannels())
            break;

        sidechain.pointers[channel] = buffer.getReadPointer (index);
        sidechain.count = channel + 1;
    }

    return sidechain;
}

/** The host's transport, with the defaults of a host that tells nothing. A time signature
    with a zero or negative part changes nothing; a valid one also goes to the scope.
*/
TransportInfo readTransport (juce::AudioPlayHead* playHead, ScopeData& scope)
{
    TransportInfo transport;

    if (playHead == nullptr)
        return transport;

    const auto position = playHead->getPosition();

    if (!position.hasValue())
        return transport;

    transport.isPlaying = position->getIsPlaying();

    if (const auto bpm = position->getBpm())
        transport.bpm = *bpm;

    if (const auto ppq = position->getPpqPosition())
    {
        transport.ppqPosition = *ppq;
        transport.ppqValid = true;
    }

    if (const auto barStart = position->getPpqPositionOfLastBarStart())
    {
        transport.barStartPpq = *barStart;
        transport.barStartValid = true;
    }

    if (const auto signature = position->getTimeSignature())
    {
        if (signature->numerator > 0 && signature->denominator > 0)
        {
            transport.barLengthQuarters = signature->numerator * 4.0 / signature->denominator;
            storeIfChanged (scope.timeSigDenominator, (std::int32_t) signature->denominator);
        }
    }

    return transport;
}

/** One short MIDI event read from its bytes; system messages have channel 0. */
struct MidiEvent
{
    int channel = 0;
    bool noteOn = false, noteOff = false, allNotesOff = false;
    int noteNumber = 0, velocity = 0;

    explicit MidiEvent (const juce::MidiMessageMetadata& metadata)
    {
        const auto* bytes = metadata.data;
        const int size = metadata.numBytes;

        if (size < 1 || bytes[0] >= 0xf0 || bytes[0] < 0x80)
            return;

        const int type = bytes[0] & 0xf0;
        channel = (bytes[0] & 0x0f) + 1;

        if (size < 3)
            return;

        noteNumber = bytes[1];
        velocity = bytes[2];
        noteOn = type == 0x90 && velocity > 0;
        noteOff = type == 0x80 || (type == 0x90 && velocity == 0);
        allNotesOff = type == 0xb0 && (bytes[1] == 123 || bytes[1] == 120);
    }
};

bool toggle (const RawParameter& raw) noexcept
{
    return raw.load() > 0.5f;
}
std::int32_t index (const RawParameter& raw) noexcept
{
    return (std::int32_t) raw.load();
}
float fraction (const RawParameter& raw) noexcept
{
    return raw.load() / 100.0f;
}

std::int32_t samplesFromMs (const RawParameter& raw, double sampleRate) noexcept
{
    return roundHalfAway ((double) raw.load() * 0.001 * sampleRate);
}

/** Every field of the engine's parameter snapshot from the raw values, each read once. */
EngineParams snapshotParameters (const RawParameterValues& raw, double curveLengthMs, double sampleRate)
{
    EngineParams p;
    p.bypass = toggle (raw.bypass);
    p.source = index (raw.source);
    p.detMode = index (raw.detMode);
    p.scGain = raw.scGain.load();
    p.sens = fraction (raw.sens);
    p.thresh = raw.thresh.load();
    p.detHpf = raw.detHpf.load();
    p.hold = raw.hold.load();
    p.curveLengthMs = curveLengthMs;
    p.rateQuarters = noteDivisionToQuarters (std::clamp (index (raw.rate), 0, 17));
    p.multiband = toggle (raw.multiband);
    p.xLow = raw.xLow.load();
    p.xHigh = raw.xHigh.load();

    for (size_t band = 0; band < 4; ++band)
    {
        p.depth[band] = fraction (raw.depth[band]);
        p.morph[band] = fraction (raw.morph[band]);
    }

    p.lookaheadSamples = samplesFromMs (raw.lookahead, sampleRate);
    p.preDuckSamples = samplesFromMs (raw.preDuck, sampleRate);
    p.smooth = raw.smooth.load();
    p.stereo = index (raw.stereo);
    p.mix = fraction (raw.mix);
    p.outGain = raw.outGain.load();
    p.solo = index (raw.solo);
    p.listen = toggle (raw.listen);
    p.duckOn = toggle (raw.duckOn);
    p.ringOn = toggle (raw.ringOn);
    p.ringCarrier = index (raw.ringCarrier);

    for (size_t band = 0; band < 4; ++band)
        p.ringDepth[band] = fraction (raw.ringDepth[band]);

    p.ringEnv = fraction (raw.ringEnv);
    p.ringBias = fraction (raw.ringBias);
    p.ringTone = raw.ringTone.load();
    return p;
}
} // namespace

void QuorpSidechainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    const auto main = findMainChannels (*this, buffer);
    const auto sidechain = findSidechainChannels (*this, buffer);
    const auto transport = readTransport (getPlayHead(), engine.scope);
    collectNotes (midi);

    const double lengthMs = getCurveLengthMs (transport.bpm);
    storeIfChanged (curveLengthMs, lengthMs);
    const auto params = snapshotParameters (raw, lengthMs, sampleRate);
    reportSettledLatency (params.lookaheadSamples + params.preDuckSamples, numSamples);

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // The bus layout always gives a main channel; a host that sends none gets nothing done.
    if (main.count > 0)
        engine.process (main.pointers, main.count, sidechain.pointers, sidechain.count, numSamples, params, transport,
                        noteOnOffsets.data(), (int) noteOnOffsets.size(), heldNotes > 0);
}

/** Channels 1 to 13 trigger and count as held notes; channels 14 to 16 carry the MIDI curve
    transfer and never trigger. Events longer than three bytes are skipped.
*/
void QuorpSidechainProcessor::collectNotes (const juce::MidiBuffer& midi) noexcept
{
    noteOnOffsets.clear();

    for (const auto metadata : midi)
    {
        if (metadata.numBytes > 3)
            continue;

        const MidiEvent event (metadata);

        if (event.channel >= 14)
        {
            if (event.noteOn)
                handleCurveTransferNote (event.channel, event.noteNumber, event.velocity);
        }
        else if (event.noteOn)
        {
            ++heldNotes;

            if ((int) noteOnOffsets.size() < maxNoteOnOffsets)
                noteOnOffsets.push_back (metadata.samplePosition);
        }
        else if (event.noteOff)
        {
            heldNotes = std::max (heldNotes - 1, 0);
        }
        else if (event.allNotesOff)
        {
            heldNotes = 0;
        }
    }
}

/** Tells the host a new latency only once it has held for 0.3 s, so that sweeping the
    lookahead does not make the host re-align on every block; a value that goes back to the
    reported one before then is never reported.
*/
void QuorpSidechainProcessor::reportSettledLatency (int32_t newLatency, int numSamples)
{
    if (newLatency != pendingLatency.load (std::memory_order_relaxed))
    {
        pendingLatency.store (newLatency, std::memory_order_relaxed);
        latencyHoldSamples = 0;
        return;
    }

    if (newLatency == reportedLatency.load (std::memory_order_relaxed))
        return;

    latencyHoldSamples += numSamples;

    if (latencyHoldSamples >= (int32_t) (sampleRate * latencyHoldSeconds))
    {
        reportedLatency.store (newLatency, std::memory_order_relaxed);
        setLatencySamples (newLatency);
    }
}
