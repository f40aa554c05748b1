#include "editor/LaneCanvas.h"

#include <emmintrin.h>

namespace
{
constexpr int unchanged = 256;

/** One blend, as the renderer does it to every byte of a pixel: the colour's channel times a
    multiplier (in 1/256, 256 for the colour as it is), plus the byte already there times what
    that leaves of it, at most 255. */
struct Blend
{
    int channels[3]; // of the multiplied colour, in the picture's byte order
    int keep;        // 256 minus the multiplied colour's alpha

    Blend (juce::PixelARGB premultiplied, int multiplier) noexcept
    {
        const auto times = [multiplier] (int channel)
        { return (channel * multiplier) >> 8; };

        channels[juce::PixelRGB::indexR] = times (premultiplied.getRed());
        channels[juce::PixelRGB::indexG] = times (premultiplied.getGreen());
        channels[juce::PixelRGB::indexB] = times (premultiplied.getBlue());
        keep = 256 - times (premultiplied.getAlpha());
    }

    juce::uint8 byte (juce::uint8 under, int channel) const noexcept
    {
        const int blended = channels[channel] + ((under * keep) >> 8);
        return (juce::uint8) (blended < 255 ? blended : 255);
    }

    void pixel (juce::uint8* p) const noexcept
    {
        p[0] = byte (p[0], 0);
        p[1] = byte (p[1], 1);
        p[2] = byte (p[2], 2);
    }
};

/** A blend made ready for runs: sixteen bytes at a time in sixteen-bit lanes. The colour's
    channels repeat every three bytes, so each block of sixteen starts one channel further on
    than the block before. Packing back to bytes saturates at 255. */
struct RunBlend
{
    Blend blend;
    __m128i low[3], high[3], keep;

    explicit RunBlend (const Blend& b) noexcept
        : blend (b)
    {
        juce::uint8 pattern[18];

        for (int i = 0; i < 18; ++i)
            pattern[i] = (juce::uint8) b.channels[i % 3];

        const __m128i zero = _mm_setzero_si128();

        for (int phase = 0; phase < 3; ++phase)
        {
            const __m128i colour = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pattern + phase));
            low[phase] = _mm_unpacklo_epi8 (colour, zero);
            high[phase] = _mm_unpackhi_epi8 (colour, zero);
        }

        keep = _mm_set1_epi16 ((short) b.keep);
    }

    void apply (juce::uint8* bytes, int count) const noexcept
    {
        const int total = 3 * count;
        const __m128i zero = _mm_setzero_si128();
        int i = 0;

        for (int phase = 0; i + 16 <= total; i += 16, phase = phase == 2 ? 0 : phase + 1)
        {
            const __m128i under = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (bytes + i));
            const __m128i lo = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (under, zero), keep), 8), low[phase]);
            const __m128i hi = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (under, zero), keep), 8), high[phase]);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (bytes + i), _mm_packus_epi16 (lo, hi));
        }

        for (; i < total; ++i)
            bytes[i] = blend.byte (bytes[i], i % 3);
    }
};

/** The edge table's callback: a lone pixel blended with the colour times its coverage, a run
    with the colour times one more than its coverage, a whole pixel with the colour as it is, as
    the framework's renderer does; nothing left of the clip. */
struct CoverageFill
{
    const juce::Image::BitmapData& pixels;
    juce::PixelARGB colour;
    RunBlend full;
    int left;
    juce::uint8* line = nullptr;

    CoverageFill (const juce::Image::BitmapData& picture, juce::PixelARGB premultiplied, int clipLeft) noexcept
        : pixels (picture)
        , colour (premultiplied)
        , full (Blend (premultiplied, unchanged))
        , left (clipLeft)
    {
    }

    void setEdgeTableYPos (int y) noexcept { line = pixels.getLinePointer (y); }

    void handleEdgeTablePixel (int x, int coverage) const noexcept
    {
        if (x >= left)
            Blend (colour, coverage).pixel (at (x));
    }

    void handleEdgeTablePixelFull (int x) const noexcept
    {
        if (x >= left)
            full.blend.pixel (at (x));
    }

    void handleEdgeTableLine (int x, int width, int coverage) const noexcept
    {
        if (clipToLeft (x, width))
            blendRun (x, width, Blend (colour, coverage + 1));
    }

    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        if (clipToLeft (x, width))
            full.apply (at (x), width);
    }

    juce::uint8* at (int x) const noexcept { return line + x * 3; }

    bool clipToLeft (int& x, int& width) const noexcept
    {
        if (x < left)
        {
            width -= left - x;
            x = left;
        }

        return width > 0;
    }

    void blendRun (int x, int width, const Blend& blend) const noexcept
    {
        if (width < 6)
        {
            for (auto* p = at (x); width > 0; --width, p += 3)
                blend.pixel (p);
        }
        else
        {
            RunBlend (blend).apply (at (x), width);
        }
    }
};
} // namespace

LaneCanvas::LaneCanvas (juce::Image& picture, juce::Rectangle<int> clipArea)
    : pixels (picture, juce::Image::BitmapData::readWrite)
    , clip (clipArea.getIntersection (picture.getBounds()))
{
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);
}

void LaneCanvas::fillPath (const juce::Path& path, juce::Colour colour, const juce::AffineTransform& transform)
{
    if (clip.isEmpty() || path.isEmpty() || !path.getBoundsTransformed (transform).getSmallestIntegerContainer().intersects (clip))
        return;

    const juce::EdgeTable table (clip.withLeft (juce::jmax (clip.getX() - 1, 0)), path, transform);
    CoverageFill fill (pixels, colour.getPixelARGB(), clip.getX());
    table.iterate (fill);
}

void LaneCanvas::strokePath (const juce::Path& path, const juce::PathStrokeType& stroke, juce::Colour colour)
{
    juce::Path outline;
    stroke.createStrokedPath (outline, path, {}, 1.0f);
    fillPath (outline, colour);
}
