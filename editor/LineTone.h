#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the layers over one line of the scope's blown-up picture do to each of its channel
    values: a scale (in 1/256) and an offset, the same for every byte of the line. */
struct LineTone
{
    int scale = 256;
    int offset = 0;

    juce::uint8 operator() (int value) const noexcept
    {
        const int toned = ((value * scale) >> 8) + offset;
        return (juce::uint8) (toned < 255 ? toned : 255);
    }
};
