#include "editor/TapeOverlay.h"

#include <cmath>

namespace tapeOverlay
{

namespace
{
constexpr float bandPeak = 0.035f;

// The band's white in 1/256 at a height in component pixels.
int bandStrength (float y, float bandTop, float bandHeight)
{
    const float across = (y - bandTop) / (bandHeight * 0.5f) - 1.0f; // -1 at the top, 1 at the bottom
    return std::abs (across) < 1.0f ? juce::roundToInt (bandPeak * (1.0f - std::abs (across)) * 256.0f) : 0;
}
} // namespace

void lineTones (std::vector<LineTone>& tones, const juce::Image::BitmapData& overlay, int numLines, float firstLineY, float scale,
                float bandTop, float bandHeight)
{
    jassert (overlay.pixelFormat == juce::Image::ARGB);
    tones.resize ((size_t) juce::jmax (numLines, 0));

    for (int line = 0; line < numLines; ++line)
    {
        const int band = bandStrength (firstLineY + ((float) line + 0.5f) / scale, bandTop, bandHeight);

        // The overlay's line is a grey of some alpha, premultiplied.
        const auto* layer = overlay.getPixelPointer (overlay.width / 2, juce::jmin (line, overlay.height - 1));
        const int alpha = layer[juce::PixelARGB::indexA];
        const int keep = 256 - (alpha + (alpha >> 7));

        // v + (255 - v) x band, then x keep + grey, as one scale and offset.
        tones[(size_t) line] = { ((256 - band) * keep) >> 8, layer[juce::PixelARGB::indexR] + ((255 * band * keep) >> 16) };
    }
}

void apply (juce::Image::BitmapData& picture, const std::vector<LineTone>& tones)
{
    jassert (picture.pixelFormat == juce::Image::RGB);

    for (int y = 0; y < picture.height; ++y)
    {
        auto* bytes = picture.getLinePointer (y);
        const auto tone = tones[(size_t) y];

        for (int i = 0; i < picture.width * picture.pixelStride; ++i)
            bytes[i] = tone (bytes[i]);
    }
}

} // namespace tapeOverlay
