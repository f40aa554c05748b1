/*
 * Provides host-side CLAP plumbing for tests: EventList builds input events, OutputEvents collects
 * what the plug-in pushes, AudioBlock lays out buffers for a clap_process_t, and two chunked
 * streams take and give saved state a limited number of bytes per call. Each class fills a CLAP
 * struct of function pointers whose ctx holds the object's address, so captureless lambdas can
 * find their data; the struct handed to the plug-in is only usable while that object lives.
 */
#include "HostEvents.h"

#include <algorithm>
#include <stdexcept>

namespace clap_test
{
EventList::EventList()
{
    list.ctx = this;
    // Lambdas without captures convert to the plain function pointers CLAP needs; the object is
    // recovered from ctx.
    list.size = [] (const clap_input_events_t* l)
    { return static_cast<uint32_t> (static_cast<EventList*> (l->ctx)->events.size()); };
    list.get = [] (const clap_input_events_t* l, uint32_t index) -> const clap_event_header_t*
    {
        auto& self = *static_cast<EventList*> (l->ctx);
        // An index past the end gives nullptr instead of reading out of range.
        return index < self.events.size() ? reinterpret_cast<const clap_event_header_t*> (self.events[index].data()) : nullptr;
    };
}

template <typename Event>
void EventList::add (const Event& event)
{
    // Each event keeps its own byte copy sized to its struct, so events of different types share
    // one list and are handed out through a header pointer.
    std::vector<uint8_t> bytes (sizeof (Event));
    std::memcpy (bytes.data(), &event, sizeof (Event));
    events.push_back (std::move (bytes));
}

void EventList::noteOn (uint32_t time, int16_t channel, int16_t key, double velocity)
{
    clap_event_note_t note{};
    // Header fields in order are size, time, space id, type and flags; note_id -1 leaves the note
    // unidentified, so the plug-in matches on port, channel and key.
    note.header = { sizeof (note), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0 };
    note.note_id = -1;
    note.port_index = 0;
    note.channel = channel;
    note.key = key;
    note.velocity = velocity;
    add (note);
}

void EventList::noteOff (uint32_t time, int16_t channel, int16_t key)
{
    clap_event_note_t note{};
    note.header = { sizeof (note), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_OFF, 0 };
    note.note_id = -1;
    note.port_index = 0;
    note.channel = channel;
    note.key = key;
    add (note);
}

void EventList::midi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    // data holds the status byte then the two data bytes exactly as given; nothing checks that
    // they form a note message.
    clap_event_midi_t message{};
    message.header = { sizeof (message), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    message.port_index = 0;
    message.data[0] = status;
    message.data[1] = data1;
    message.data[2] = data2;
    add (message);
}

void EventList::paramValue (uint32_t time, clap_id id, double value, void* cookie)
{
    clap_event_param_value_t change{};
    change.header = { sizeof (change), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    change.param_id = id;
    change.cookie = cookie;
    // The -1 fields make the change apply to every note, port, channel and key rather than to one
    // voice.
    change.note_id = -1;
    change.port_index = -1;
    change.channel = -1;
    change.key = -1;
    change.value = value;
    add (change);
}

void EventList::transport (uint32_t time, const clap_event_transport_t& transportEvent)
{
    // The caller's transport is copied and only its header rewritten, so callers fill just the
    // transport fields.
    auto copy = transportEvent;
    copy.header = { sizeof (copy), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    add (copy);
}

const clap_input_events_t* EventList::get()
{
    // CLAP wants input events ordered by time; stable_sort keeps events with equal times in the
    // order they were added, so A, B, C added at times 10, 0, 10 come out B, A, C.
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b)
                      { return reinterpret_cast<const clap_event_header_t*> (a.data())->time
                               < reinterpret_cast<const clap_event_header_t*> (b.data())->time; });
    return &list;
}

OutputEvents::OutputEvents (size_t capacityToUse)
    : capacity (capacityToUse)
{
    // Reserving 1 MiB of bytes and 16384 offsets up front means pushes below those sizes do not
    // reallocate.
    storage.reserve (1u << 20);
    offsets.reserve (1u << 14);
    list.ctx = this;
    list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event)
    {
        auto& self = *static_cast<OutputEvents*> (l->ctx);

        // Refusing at capacity lets a test check how the plug-in copes with a full queue; a null
        // event, or one whose size field is smaller than a header, is refused.
        if (self.offsets.size() >= self.capacity || event == nullptr || event->size < sizeof (clap_event_header_t))
            return false;

        // Each event starts on an 8-byte boundary, as the structs it holds need.
        const auto* bytes = reinterpret_cast<const uint8_t*> (event);
        // The offset is recorded before the bytes are appended, so it points at the event's first
        // byte.
        self.offsets.push_back (self.storage.size());
        self.storage.insert (self.storage.end(), bytes, bytes + event->size);
        // Rounds the end up to a multiple of 8: an event of 52 bytes written at 0 ends at 52, and
        // the next one starts at 56.
        self.storage.resize ((self.storage.size() + 7) / 8 * 8);
        return true;
    };
}

const clap_event_header_t& OutputEvents::at (size_t index) const
{
    // offsets.at throws std::out_of_range for an index not below size().
    return *reinterpret_cast<const clap_event_header_t*> (storage.data() + offsets.at (index));
}

AudioBlock::AudioBlock (uint32_t frames, uint32_t mainChannels, uint32_t sidechainChannels, uint32_t outputChannels)
    : mainIn (mainChannels, std::vector<float> (frames, 0.0f))
    , sidechain (sidechainChannels, std::vector<float> (frames, 0.0f))
    , out (outputChannels, std::vector<float> (frames, 0.0f))
    , numFrames (frames)
{
}

clap_process_t AudioBlock::makeProcess (const clap_input_events_t* in, const clap_output_events_t* outEvents,
                                        const clap_event_transport_t* transport, int64_t steadyTime)
{
    // The pointer arrays are rebuilt on each call, so they point at the channels' current storage
    // even if a test resized them.
    const auto pointersOf = [] (std::vector<std::vector<float>>& channels, std::vector<float*>& pointers)
    {
        pointers.clear();

        for (auto& channel : channels)
            pointers.push_back (channel.data());
    };

    pointersOf (mainIn, mainPointers);
    pointersOf (sidechain, sidechainPointers);
    pointersOf (out, outPointers);

    // Fields are 32-bit data, no 64-bit data, channel count, latency 0 and constant mask 0, so no
    // channel is marked constant.
    inputs[0] = { mainPointers.data(), nullptr, static_cast<uint32_t> (mainPointers.size()), 0, 0 };
    // The sidechain buffer is always filled in; withoutSidechainPort only lowers
    // audio_inputs_count to 1, so the plug-in sees just the main input.
    inputs[1] = { sidechainPointers.data(), nullptr, static_cast<uint32_t> (sidechainPointers.size()), 0, 0 };
    outputs[0] = { outPointers.data(), nullptr, static_cast<uint32_t> (outPointers.size()), 0, 0 };

    clap_process_t process{};
    process.steady_time = steadyTime;
    process.frames_count = numFrames;
    process.transport = transport;
    process.audio_inputs = inputs;
    process.audio_outputs = outputs;
    process.audio_inputs_count = inputCount;
    process.audio_outputs_count = 1;
    process.in_events = in;
    process.out_events = outEvents;
    // The returned struct points into this block's arrays and vectors, so the block must outlive
    // the process call.
    return process;
}

ChunkedOutputStream::ChunkedOutputStream (size_t maxChunkToUse)
    : maxChunk (maxChunkToUse)
{
    stream.ctx = this;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ChunkedOutputStream*> (s->ctx);
        ++self.writeCalls;
        // Takes at most maxChunk bytes and reports how many, so the plug-in must loop on short
        // writes: 3000 bytes with maxChunk 1024 go in as 1024, 1024 and 952 over three calls.
        const auto count = std::min<uint64_t> (size, self.maxChunk);
        const auto* bytes = static_cast<const uint8_t*> (buffer);
        self.bytes.insert (self.bytes.end(), bytes, bytes + count);
        return static_cast<int64_t> (count);
    };
}

ChunkedInputStream::ChunkedInputStream (std::vector<uint8_t> dataToRead, size_t maxChunkToUse, int64_t failAfterBytes)
    : data (std::move (dataToRead))
    , maxChunk (maxChunkToUse)
    , failAfter (failAfterBytes)
{
    stream.ctx = this;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ChunkedInputStream*> (s->ctx);
        ++self.readCalls;

        // The check comes at the start of a read, before copying: with 10 bytes, maxChunk 4 and
        // failAfter 6, reads return 4 and 4, and the third returns -1 though only 8 bytes went
        // through. A negative failAfter never fails.
        if (self.failAfter >= 0 && self.position >= static_cast<size_t> (self.failAfter))
            return -1;

        // Once all data is read the count is 0, which the plug-in sees as the end of the stream.
        const auto count = std::min<uint64_t> ({ size, self.maxChunk, self.data.size() - self.position });
        if (count > 0)
            std::memcpy (buffer, self.data.data() + self.position, count);

        self.position += count;
        return static_cast<int64_t> (count);
    };
}
} // namespace clap_test
