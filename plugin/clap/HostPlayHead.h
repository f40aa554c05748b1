#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <clap/events.h>

namespace qclap
{
/** The host transport of the current block, as the processor's play head. Audio thread only:
    set before each part of a block that the processor renders, read by processBlock. */
class HostPlayHead final : public juce::AudioPlayHead
{
public:
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** The transport at sample blockTime of the block; null means the host gave none. */
    void setTransport (const clap_event_transport_t* transport, uint32_t blockTime) noexcept;

    /** Moves the position to sample blockTime of the block (a later part of it). */
    void moveTo (uint32_t blockTime) noexcept { renderTime = blockTime; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    static double toQuarters (clap_beattime time) noexcept;
    static double toSeconds (clap_sectime time) noexcept;
    bool has (uint32_t flag) const noexcept { return (current.flags & flag) != 0; }
    double elapsedSeconds() const noexcept;

    clap_event_transport_t current{};
    bool hasTransport = false;
    uint32_t transportTime = 0;
    uint32_t renderTime = 0;
    double sampleRate = 44100.0;
};
} // namespace qclap
