/*
 * Drives a JUCE AudioProcessor from a CLAP process call. render cuts the host block into parts at
 * each parameter or transport event and at maxFrames. For each part it applies the state events
 * due by its start, gathers the part's MIDI, copies main and sidechain input into one work buffer,
 * runs processBlock and copies the main output back. EventCursor walks the host list with two
 * separate indices, one for state changes and one for MIDI, so each event is applied once and
 * given as MIDI once. prepare must run before render, because it sets the bus slots, the work
 * buffer size and the MIDI capacity.
 */
#include "plugin/clap/BlockRenderer.h"

#include "plugin/clap/MidiEventConversion.h"
#include "plugin/clap/ParamsExtension.h"

#include <algorithm>

namespace qclap
{
/** Reads the host's event list; events come sorted by time, times past the block's end count
    as its last sample. */
struct BlockRenderer::EventCursor
{
    const clap_input_events_t* list = nullptr;
    // Stays 0 when the host list lacks its size or get callback, so get is then never called.
    uint32_t size = 0;
    uint32_t frames = 0;
    uint32_t nextToApply = 0; // first event whose state change is not yet applied
    uint32_t nextMidi = 0;    // first event not yet given to a part as MIDI

    const clap_event_header_t* get (uint32_t index) const noexcept { return list->get (list, index); }

    uint32_t timeOf (const clap_event_header_t& event) const noexcept
    {
        // Clamps a late time to the block's last sample. For example, with 64 frames a time of 100
        // becomes 63. An empty block maps every event to 0.
        return std::min (event.time, frames > 0 ? frames - 1 : 0u);
    }
};

namespace
{
// Only these events split a block; MIDI events never do.
bool isStateEvent (const clap_event_header_t& event) noexcept
{
    return event.space_id == CLAP_CORE_EVENT_SPACE_ID
           && (event.type == CLAP_EVENT_PARAM_VALUE || event.type == CLAP_EVENT_TRANSPORT);
}
} // namespace

BlockRenderer::BlockRenderer (juce::AudioProcessor& processorToUse)
    : processor (processorToUse)
{
    // The processor reads transport through this member for the renderer's whole lifetime; the
    // destructor detaches it again.
    processor.setPlayHead (&playHead);
}

BlockRenderer::~BlockRenderer()
{
    processor.setPlayHead (nullptr);
}

// A missing or disabled bus gets a default slot. Otherwise the slot holds the bus's first channel
// index in the process buffer and its channel count.
BlockRenderer::BusSlot BlockRenderer::slotOf (juce::AudioProcessor::Bus* bus) noexcept
{
    if (bus == nullptr || !bus->isEnabled())
        return {};

    return { bus->getChannelIndexInProcessBlockBuffer (0), bus->getNumberOfChannels() };
}

void BlockRenderer::prepare (double sampleRate, uint32_t maximumFrames)
{
    // At least 1, so that start + maxFrames always exceeds start and each loop pass in render
    // moves forward.
    maxFrames = std::max (maximumFrames, 1u);
    mainIn = slotOf (processor.getBus (true, 0));
    sidechainIn = slotOf (processor.getBus (true, 1));
    mainOut = slotOf (processor.getBus (false, 0));

    // One buffer serves both directions, so it is as wide as the larger of the input and output
    // channel counts, and at least one channel.
    const auto channels = std::max ({ processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels(), 1 });
    workBuffer.setSize (channels, static_cast<int> (maxFrames), false, true, false);

    // Each event takes a time stamp, a size and at most three bytes.
    midi.clear();
    // Reserved here, outside render, for maximumMidiEventsPerPart events.
    midi.ensureSize (static_cast<size_t> (maximumMidiEventsPerPart) * (sizeof (int32_t) + sizeof (uint16_t) + 3));

    playHead.setSampleRate (sampleRate);
}

void BlockRenderer::render (const clap_process_t& process, ParamsExtension& params) noexcept
{
    EventCursor events;
    const bool hasEvents = process.in_events != nullptr && process.in_events->size != nullptr && process.in_events->get != nullptr;
    events.list = process.in_events;
    events.size = hasEvents ? process.in_events->size (process.in_events) : 0;
    events.frames = process.frames_count;

    // The header's transport applies from sample 0; later transport events override it from their
    // own times.
    playHead.setTransport (process.transport, 0);

    // An empty block still applies its events, such as parameter changes, but renders nothing.
    if (process.frames_count == 0)
    {
        applyEventsAt (events, 0, params);
        return;
    }

    // For example, 512 frames, maxFrames 256 and a parameter event at 100 give the parts 0–100,
    // 100–356 and 356–512.
    for (uint32_t start = 0; start < process.frames_count;)
    {
        applyEventsAt (events, start, params);
        const auto end = nextSplitAfter (events, start, std::min (process.frames_count, start + maxFrames));
        collectMidiBefore (events, start, end);
        playHead.moveTo (start);
        renderPart (process, start, end - start);
        start = end;
    }
}

void BlockRenderer::applyEventsAt (EventCursor& events, uint32_t time, ParamsExtension& params) noexcept
{
    // Applies every event timed at or before time; the events are sorted, so the first later event
    // stops the loop and nextToApply stays on it.
    for (; events.nextToApply < events.size; ++events.nextToApply)
    {
        const auto* event = events.get (events.nextToApply);

        if (event == nullptr)
            continue;

        if (events.timeOf (*event) > time)
            return;

        // Parameter events that the params extension consumes go no further. Transport is read
        // only when the event is large enough for the cast.
        if (params.applyHostEvent (*event))
            continue;

        if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_TRANSPORT
            && event->size >= sizeof (clap_event_transport_t))
            playHead.setTransport (reinterpret_cast<const clap_event_transport_t*> (event), events.timeOf (*event));
    }
}

uint32_t BlockRenderer::nextSplitAfter (const EventCursor& events, uint32_t start, uint32_t limit) const noexcept
{
    for (auto i = events.nextToApply; i < events.size; ++i)
    {
        const auto* event = events.get (i);

        // The part ends at the next pending state event, clamped so it is at least one sample long
        // and no longer than limit.
        if (event != nullptr && isStateEvent (*event))
            return std::clamp (events.timeOf (*event), start + 1, limit);
    }

    return limit;
}

void BlockRenderer::collectMidiBefore (EventCursor& events, uint32_t start, uint32_t end) noexcept
{
    // Each part gets a fresh buffer whose sample positions are relative to the part's start.
    midi.clear();
    midiEventsInPart = 0;

    for (; events.nextMidi < events.size; ++events.nextMidi)
    {
        const auto* event = events.get (events.nextMidi);

        if (event == nullptr)
            continue;

        const auto time = events.timeOf (*event);

        // This event belongs to a later part; nextMidi stays on it for the next call.
        if (time >= end)
            return;

        // Events that do not convert come back with size 0; they are passed over but still
        // consumed.
        const auto message = toMidiMessage (*event);

        // Past the capacity sized in prepare, further events of this part are dropped rather
        // than letting the buffer grow on the audio thread.
        if (message.size > 0 && midiEventsInPart < maximumMidiEventsPerPart)
        {
            // For example, with a part starting at 100, an event at 130 lands on sample 30.
            midi.addEvent (message.bytes, message.size, static_cast<int> (std::max (time, start) - start));
            ++midiEventsInPart;
        }
    }
}

void BlockRenderer::renderPart (const clap_process_t& process, uint32_t start, uint32_t length) noexcept
{
    copyBusIn (process, 0, mainIn, start, length);
    copyBusIn (process, 1, sidechainIn, start, length);

    // Views the work buffer's channel pointers for just this part's length, without copying.
    juce::AudioBuffer<float> part (workBuffer.getArrayOfWritePointers(), workBuffer.getNumChannels(), static_cast<int> (length));

    // A suspended processor yields silence instead of being run.
    if (processor.isSuspended())
        part.clear();
    else
        processor.processBlock (part, midi);

    copyMainOut (process, start, length);
}

void BlockRenderer::copyBusIn (const clap_process_t& process, uint32_t port, const BusSlot& slot,
                               uint32_t start, uint32_t length) noexcept
{
    // A missing port or missing data gives zero host channels, and the bus is filled with silence.
    const auto* buffer = port < process.audio_inputs_count && process.audio_inputs != nullptr ? &process.audio_inputs[port] : nullptr;
    const auto hostChannels = buffer != nullptr && buffer->data32 != nullptr ? buffer->channel_count : 0u;

    for (int c = 0; c < slot.numChannels; ++c)
    {
        auto* destination = workBuffer.getWritePointer (slot.firstChannel + c);
        // A bus wider than the host port repeats the host's last channel; a mono host into a
        // stereo bus feeds channel 0 to both.
        const float* source = hostChannels > 0 ? buffer->data32[std::min (static_cast<uint32_t> (c), hostChannels - 1)] : nullptr;

        if (source != nullptr)
            std::copy_n (source + start, length, destination);
        else
            std::fill_n (destination, length, 0.0f);
    }
}

void BlockRenderer::copyMainOut (const clap_process_t& process, uint32_t start, uint32_t length) noexcept
{
    // Every host output port is written for this part: port 0 from the main output, any other port
    // with zeros.
    for (uint32_t port = 0; port < process.audio_outputs_count && process.audio_outputs != nullptr; ++port)
    {
        const auto& buffer = process.audio_outputs[port];

        if (buffer.data32 == nullptr)
            continue;

        for (uint32_t c = 0; c < buffer.channel_count; ++c)
        {
            auto* destination = buffer.data32[c];

            if (destination == nullptr)
                continue;

            if (port == 0 && mainOut.numChannels > 0)
            {
                // Host channels beyond the main output's count repeat its last channel.
                const auto channel = mainOut.firstChannel + std::min (static_cast<int> (c), mainOut.numChannels - 1);
                std::copy_n (workBuffer.getReadPointer (channel), length, destination + start);
            }
            else
            {
                std::fill_n (destination + start, length, 0.0f);
            }
        }
    }
}
} // namespace qclap
