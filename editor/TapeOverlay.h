#pragma once

#include "editor/LineTone.h"

#include <vector>

/** The scope's last tape layers over its blown-up lane picture, in physical pixels: the rolling
    band of light (a white of its own strength on each line) and then the cached scan lines and
    sheen. The overlay is the same all along a line, as scan lines and a vertical sheen are, so
    the layers of a line come down to one LineTone, which the picture can take on as it is drawn
    instead of in two more full-size drawings. */
namespace tapeOverlay
{

/** The tone of each line of a picture whose first line lies at firstLineY (component pixels)
    and whose lines are 1 / scale high: whitened by the band, which fades in from its top to
    0.035 at its middle and out again at its bottom, then under the overlay's line (its middle
    pixel; the last line repeats where the picture is taller). */
void lineTones (std::vector<LineTone>& tones, const juce::Image::BitmapData& overlay, int numLines, float firstLineY, float scale,
                float bandTop, float bandHeight);

/** Tones every line of an RGB picture. */
void apply (juce::Image::BitmapData& picture, const std::vector<LineTone>& tones);

} // namespace tapeOverlay
