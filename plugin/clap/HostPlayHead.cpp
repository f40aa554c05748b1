/*
 * Turns the CLAP transport of a block into JUCE's PositionInfo. setTransport records the transport
 * and the sample it refers to, and moveTo marks where a later rendered part of the block starts.
 * getPosition advances the song position by the time between those two samples, but only while the
 * transport plays.
 */
#include "plugin/clap/HostPlayHead.h"

#include <cmath>

namespace qclap
{
void HostPlayHead::setTransport (const clap_event_transport_t* transport, uint32_t blockTime) noexcept
{
    // With a null transport the old copy is kept, but getPosition returns nothing.
    hasTransport = transport != nullptr;

    if (hasTransport)
        current = *transport;

    transportTime = blockTime;
    renderTime = blockTime;
}

double HostPlayHead::toQuarters (clap_beattime time) noexcept
{
    // Converts fixed-point beat time to quarter notes; for example, 2 * CLAP_BEATTIME_FACTOR gives
    // 2.0.
    return static_cast<double> (time) / static_cast<double> (CLAP_BEATTIME_FACTOR);
}

double HostPlayHead::toSeconds (clap_sectime time) noexcept
{
    return static_cast<double> (time) / static_cast<double> (CLAP_SECTIME_FACTOR);
}

double HostPlayHead::elapsedSeconds() const noexcept
{
    // The song position moves only while the transport plays.
    if (!has (CLAP_TRANSPORT_IS_PLAYING) || renderTime <= transportTime || sampleRate <= 0.0)
        return 0.0;

    // For example, transport at sample 0, rendering from sample 441 at 44100 Hz gives 0.01 s.
    return static_cast<double> (renderTime - transportTime) / sampleRate;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    if (!hasTransport)
        return {};

    PositionInfo info;
    const auto elapsed = elapsedSeconds();

    info.setIsPlaying (has (CLAP_TRANSPORT_IS_PLAYING));
    info.setIsRecording (has (CLAP_TRANSPORT_IS_RECORDING));
    info.setIsLooping (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE));

    if (has (CLAP_TRANSPORT_HAS_TEMPO))
        info.setBpm (current.tempo);

    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        // Without a tempo, the beat position is not advanced at all.
        const auto quartersPerSecond = has (CLAP_TRANSPORT_HAS_TEMPO) ? current.tempo / 60.0 : 0.0;
        // At 120 bpm there are 2 quarters per second, so 0.01 s elapsed adds 0.02 quarters.
        info.setPpqPosition (toQuarters (current.song_pos_beats) + elapsed * quartersPerSecond);
        // Bar start, bar number and loop points are passed on as given, without advancing.
        info.setPpqPositionOfLastBarStart (toQuarters (current.bar_start));
        info.setBarCount (static_cast<int64_t> (current.bar_number));

        if (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE))
            info.setLoopPoints (LoopPoints{ toQuarters (current.loop_start_beats), toQuarters (current.loop_end_beats) });
    }

    if (has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
    {
        const auto seconds = toSeconds (current.song_pos_seconds) + elapsed;
        info.setTimeInSeconds (seconds);
        // The sample position is rounded; for example, 1.5 s at 44100 Hz gives sample 66150.
        info.setTimeInSamples (static_cast<int64_t> (std::llround (seconds * sampleRate)));
    }

    if (has (CLAP_TRANSPORT_HAS_TIME_SIGNATURE))
        info.setTimeSignature (TimeSignature{ current.tsig_num, current.tsig_denom });

    return info;
}
} // namespace qclap
