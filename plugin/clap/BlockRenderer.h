#pragma once

#include "plugin/clap/HostPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/process.h>

#include <cstdint>

namespace qclap
{
class ParamsExtension;

/** Runs one CLAP process call through the processor: the host's buffers are copied into a
    buffer laid out as the processor's buses (main input, then sidechain), the block is cut
    wherever a parameter or transport event falls so that each takes effect at its sample, and
    each part gets the notes and MIDI that fall inside it, at their offsets.

    When the host hands fewer channels than a bus has (a mono main pair, a missing or empty
    sidechain port), the missing channels are filled from the last channel given, or with
    silence when none is given; a silent sidechain triggers nothing, as a disabled one.

    Everything process touches is sized in prepare; render allocates nothing. */
class BlockRenderer
{
public:
    explicit BlockRenderer (juce::AudioProcessor& processorToUse);
    ~BlockRenderer();

    /** [main-thread, while inactive] */
    void prepare (double sampleRate, uint32_t maximumFrames);

    /** [audio-thread] */
    void render (const clap_process_t& process, ParamsExtension& params) noexcept;

    static constexpr int maximumMidiEventsPerPart = 2048;

private:
    struct BusSlot
    {
        int firstChannel = 0;
        int numChannels = 0;
    };

    struct EventCursor;

    void applyEventsAt (EventCursor& events, uint32_t time, ParamsExtension& params) noexcept;
    uint32_t nextSplitAfter (const EventCursor& events, uint32_t start, uint32_t limit) const noexcept;
    void collectMidiBefore (EventCursor& events, uint32_t start, uint32_t end) noexcept;
    void renderPart (const clap_process_t& process, uint32_t start, uint32_t length) noexcept;
    void copyBusIn (const clap_process_t& process, uint32_t port, const BusSlot& slot, uint32_t start, uint32_t length) noexcept;
    void copyMainOut (const clap_process_t& process, uint32_t start, uint32_t length) noexcept;
    static BusSlot slotOf (juce::AudioProcessor::Bus* bus) noexcept;

    juce::AudioProcessor& processor;
    HostPlayHead playHead;
    juce::AudioBuffer<float> workBuffer;
    juce::MidiBuffer midi;
    int midiEventsInPart = 0;
    uint32_t maxFrames = 0;
    BusSlot mainIn, sidechainIn, mainOut;
};
} // namespace qclap
