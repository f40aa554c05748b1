#pragma once

#include "HostEvents.h"

#include <array>
#include <cmath>

namespace clap_test
{
/** The events that send a 128-value curve over MIDI channels 14 to 16 (reset, a high and a
    low digit per point, commit), as raw MIDI or as CLAP notes. */
inline void addCurveTransfer (EventList& events, const std::array<float, 128>& values, bool asClapNotes)
{
    uint32_t time = 0;
    const auto send = [&] (int channel, int note, int velocity)
    {
        if (asClapNotes)
            events.noteOn (time, static_cast<int16_t> (channel - 1), static_cast<int16_t> (note), velocity / 127.0);
        else
            events.midi (time, static_cast<uint8_t> (0x90 | (channel - 1)), static_cast<uint8_t> (note), static_cast<uint8_t> (velocity));

        ++time; // 259 events, in order, within one 512-sample block
    };

    send (14, 0, 1);

    for (int n = 0; n < 128; ++n)
    {
        const auto k = static_cast<int> (std::lround (values[static_cast<size_t> (n)] * 15875.0f));
        send (15, n, k / 126 + 1);
        send (16, n, k % 126 + 1);
    }

    send (14, 1, 1);
}

/** The curve text that the transfer of all zeros with a single 1 at point 64 becomes. */
inline const char* spikeCurveText()
{
    return "0.00000,0.00000,0.0000;0.49606,0.00000,0.0000;0.50394,1.00000,0.0000;0.51181,0.00000,0.0000;1.00000,0.00000,0.0000;";
}

inline std::array<float, 128> spikeValues()
{
    std::array<float, 128> values{};
    values[64] = 1.0f;
    return values;
}
} // namespace clap_test
