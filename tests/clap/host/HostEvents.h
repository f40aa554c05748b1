#pragma once

#include <clap/events.h>
#include <clap/process.h>
#include <clap/stream.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace clap_test
{
/** An input event list built by a test, handed to process or flush sorted by time. */
class EventList
{
public:
    EventList();

    void noteOn (uint32_t time, int16_t channel, int16_t key, double velocity);
    void noteOff (uint32_t time, int16_t channel, int16_t key);
    void midi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
    void paramValue (uint32_t time, clap_id id, double value, void* cookie = nullptr);
    void transport (uint32_t time, const clap_event_transport_t& transport);

    void clear() { events.clear(); }
    const clap_input_events_t* get();

private:
    template <typename Event>
    void add (const Event& event);

    std::vector<std::vector<uint8_t>> events;
    clap_input_events_t list{};
};

/** Collects what the plug-in sends to the host; may refuse events past a capacity. Storage
    is reserved up front, so that pushing allocates nothing (a host's real-time queue). */
class OutputEvents
{
public:
    explicit OutputEvents (size_t capacity = 1u << 20);

    const clap_output_events_t* get() const noexcept { return &list; }
    size_t size() const noexcept { return offsets.size(); }
    const clap_event_header_t& at (size_t index) const;
    void clear()
    {
        storage.clear();
        offsets.clear();
    }
    void setCapacity (size_t newCapacity) noexcept { capacity = newCapacity; }

private:
    std::vector<uint8_t> storage;
    std::vector<size_t> offsets;
    size_t capacity;
    clap_output_events_t list{};
};

/** The audio buffers of one process call: main input, sidechain input, main output. */
class AudioBlock
{
public:
    AudioBlock (uint32_t frames, uint32_t mainChannels = 2, uint32_t sidechainChannels = 2, uint32_t outputChannels = 2);

    uint32_t frames() const noexcept { return numFrames; }
    std::vector<std::vector<float>> mainIn, sidechain, out;

    void withoutSidechainPort() noexcept { inputCount = 1; }

    clap_process_t makeProcess (const clap_input_events_t* in, const clap_output_events_t* outEvents,
                                const clap_event_transport_t* transport, int64_t steadyTime);

private:
    uint32_t numFrames;
    uint32_t inputCount = 2;
    std::vector<float*> mainPointers, sidechainPointers, outPointers;
    clap_audio_buffer_t inputs[2]{};
    clap_audio_buffer_t outputs[1]{};
};

/** A host output stream that takes at most maxChunk bytes per write. */
class ChunkedOutputStream
{
public:
    explicit ChunkedOutputStream (size_t maxChunk);
    const clap_ostream_t* get() const noexcept { return &stream; }
    std::vector<uint8_t> bytes;
    int writeCalls = 0;

private:
    size_t maxChunk;
    clap_ostream_t stream{};
};

/** A host input stream that gives at most maxChunk bytes per read; failAfter >= 0 makes the
    read after that many bytes fail. */
class ChunkedInputStream
{
public:
    ChunkedInputStream (std::vector<uint8_t> data, size_t maxChunk, int64_t failAfter = -1);
    const clap_istream_t* get() const noexcept { return &stream; }
    int readCalls = 0;

private:
    std::vector<uint8_t> data;
    size_t position = 0;
    size_t maxChunk;
    int64_t failAfter;
    clap_istream_t stream{};
};
} // namespace clap_test
