#pragma once

#include <array>
#include <cmath>

/** Which pixels of the scope's lane picture show the bar columns that the engine wrote since a
    paint: the columns after the last one written then, up to the last one written now, going
    forward around the bar. */
struct DirtyColumns
{
    static constexpr int numColumns = 4096;

    struct PixelRange
    {
        int first, last; // inclusive
    };

    /** Up to two ranges of pixels (the columns may wrap past the picture's right edge), each
        taken a pixel wider on both sides for the pixels that share a column. */
    static int pixelRanges (int previousColumn, int lastColumn, float startColumn, int width, std::array<PixelRange, 2>& ranges)
    {
        const int count = ((lastColumn - previousColumn) % numColumns + numColumns) % numColumns;

        if (count == 0 || width <= 0)
            return 0;

        double from = std::fmod ((double) previousColumn + 1.0 - startColumn, (double) numColumns);

        if (from < 0.0)
            from += numColumns;

        const double to = from + count; // exclusive, in columns from the left edge

        if (to <= numColumns)
        {
            ranges[0] = toPixels (from, to, width);
            return 1;
        }

        ranges[0] = toPixels (from, numColumns, width);
        ranges[1] = toPixels (0.0, to - numColumns, width);
        return 2;
    }

private:
    static PixelRange toPixels (double from, double to, int width)
    {
        const auto pixel = [width] (double column)
        { return (int) std::floor (column * width / numColumns); };
        const int first = pixel (from) - 1, last = pixel (to) + 1;
        return { first < 0 ? 0 : first, last > width - 1 ? width - 1 : last };
    }
};
