#pragma once

#include "tests/ui/UiTestHelpers.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <functional>

namespace scopetest
{

/** Where the scope's painting puts things, in component pixels, for a scope of a given size:
    the inner area starts 8 px in from each edge and the lane picture has half its resolution. */
struct ScopeGeometry
{
    ScopeGeometry (int width, int height)
        : innerWidth ((float) width - 16.0f)
        , innerHeight ((float) height - 16.0f)
        , laneWidth ((int) innerWidth / 2)
        , laneHeight ((int) innerHeight / 2)
    {
    }

    /** The centre of the picture pixel that shows a bar column, for a view starting at a column. */
    float xOfColumn (double column, double viewStart = 0.0) const
    {
        const int pixel = juce::roundToInt ((column - viewStart) * laneWidth / 4096.0);
        return 8.0f + ((float) pixel + 0.5f) * innerWidth / (float) laneWidth;
    }

    /** The centre of the picture pixel whose columns include a bar column. */
    float xOfPixelHolding (double column) const
    {
        const int pixel = (int) std::floor (column * laneWidth / 4096.0);
        return 8.0f + ((float) pixel + 0.5f) * innerWidth / (float) laneWidth;
    }

    /** The screen row of a fraction of the lane picture's height. */
    float yOfFraction (float fraction) const { return 8.0f + fraction * innerHeight; }

    float innerWidth, innerHeight;
    int laneWidth, laneHeight;
};

/** The lane picture's background at a fraction of its height. */
inline juce::Colour laneBackground (float fraction)
{
    return juce::Colour (0xff070a1e).interpolatedWith (juce::Colour (0xff111a48), fraction);
}

/** The distance of the pixel closest to a colour within a square of +-radius component pixels
    around a point, in a picture painted at a scale; 0 to 255. */
inline int closestColourNear (const juce::Image& picture, float scale, juce::Point<float> at, juce::Colour expected,
                              float radius = 3.0f)
{
    int best = 256;
    const int x0 = (int) std::floor ((at.x - radius) * scale), x1 = (int) std::ceil ((at.x + radius) * scale);
    const int y0 = (int) std::floor ((at.y - radius) * scale), y1 = (int) std::ceil ((at.y + radius) * scale);

    for (int y = juce::jmax (y0, 0); y <= juce::jmin (y1, picture.getHeight() - 1); ++y)
        for (int x = juce::jmax (x0, 0); x <= juce::jmin (x1, picture.getWidth() - 1); ++x)
            best = juce::jmin (best, uitest::channelDistance (picture.getPixelAt (x, y), expected));

    return best;
}

/** The smallest of a pixel's red, green and blue: high only for white-ish pixels. */
inline int whiteness (juce::Colour colour)
{
    return juce::jmin (colour.getRed(), colour.getGreen(), colour.getBlue());
}

/** A pixel of a hit mark: white at 0.55 over the dark lanes, nearly grey, which the coloured
    lanes and lines are not. */
inline bool isHitMarkPixel (juce::Colour colour)
{
    return whiteness (colour) > 80 && colour.getBlue() - colour.getRed() < 40;
}

/** Per picture column from xFrom to xTo (component pixels), how many pixels of the rows yFrom
    to yTo pass a test; returns the column (in component pixels) where most do, and that count. */
inline std::pair<float, int> busiestColumn (const juce::Image& picture, float scale, float xFrom, float xTo, float yFrom,
                                            float yTo, const std::function<bool (juce::Colour)>& passes)
{
    std::pair<float, int> best{ -1.0f, 0 };

    for (int x = (int) (xFrom * scale); x <= (int) (xTo * scale); ++x)
    {
        int count = 0;

        for (int y = (int) (yFrom * scale); y <= (int) (yTo * scale); ++y)
            if (passes (picture.getPixelAt (x, y)))
                ++count;

        if (count > best.second)
            best = { ((float) x + 0.5f) / scale, count };
    }

    return best;
}

/** The row (in component pixels) and colour of the brightest pixel of a column between two rows. */
inline std::pair<float, juce::Colour> brightestInColumn (const juce::Image& picture, float scale, float x, float yFrom, float yTo)
{
    std::pair<float, juce::Colour> best{ -1.0f, {} };
    const int px = (int) (x * scale);

    for (int y = (int) (yFrom * scale); y <= (int) (yTo * scale); ++y)
        if (const auto c = picture.getPixelAt (px, y); best.first < 0.0f || c.getBrightness() > best.second.getBrightness())
            best = { ((float) y + 0.5f) / scale, c };

    return best;
}

/** The centre of the run of pixels on a row that match a colour within a tolerance; -1 when
    none does. */
inline float centreOfColourOnRow (const juce::Image& picture, int y, juce::Colour colour, int tolerance, int xFrom = 0,
                                  int xTo = -1)
{
    if (xTo < 0)
        xTo = picture.getWidth() - 1;

    int first = -1, last = -1;

    for (int x = xFrom; x <= xTo; ++x)
    {
        if (uitest::channelDistance (picture.getPixelAt (x, y), colour) <= tolerance)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    }

    return first < 0 ? -1.0f : (float) (first + last + 1) / 2.0f;
}

} // namespace scopetest
