#include "editor/RowPairBlowUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// How much of the pixel [start, start + 1) lies inside [from, to), in 1/256.
int coverage (int start, float from, float to)
{
    const float inside = juce::jmin ((float) start + 1.0f, to) - juce::jmax ((float) start, from);
    return juce::jlimit (0, 256, juce::roundToInt (inside * 256.0f));
}

// A sample position in 1/256 of a source pixel: the pixel to its left and the right one's weight,
// clamped to the first and last pixel.
std::pair<int, int> samplePosition (double position, int size)
{
    const auto fixed = (int) std::floor (position * 256.0);
    const int pixel = fixed >> 8;

    if (pixel < 0)
        return { 0, 0 };

    if (pixel >= size - 1)
        return { size - 1, 0 };

    return { pixel, fixed & 255 };
}

// Bytes of a line: the two stretched rows mixed by the lower one's weight and toned, then
// blended over what is there by an amount (256: written). Sixteen bits hold every step, so
// the loops run on many bytes at a time.
void mixBytes (juce::uint8* out, const juce::uint8* upper, const juce::uint8* lower, int lowerWeight, LineTone tone, int amount,
               int count)
{
    const auto upperWeight = (juce::uint16) (256 - lowerWeight), weight = (juce::uint16) lowerWeight;
    const auto scale = (juce::uint16) tone.scale, offset = (juce::uint16) tone.offset;

    const auto toned = [=] (int i)
    {
        const auto mixed = (juce::uint16) ((juce::uint16) (upper[i] * upperWeight + lower[i] * weight + 128) >> 8);
        const auto value = (juce::uint16) ((juce::uint16) (mixed * scale) >> 8) + offset;
        return (juce::uint16) (value < 255 ? value : 255);
    };

    if (amount >= 256)
    {
        for (int i = 0; i < count; ++i)
            out[i] = (juce::uint8) toned (i);
    }
    else
    {
        const auto over = (juce::uint16) amount, under = (juce::uint16) (256 - amount);

        for (int i = 0; i < count; ++i)
            out[i] = (juce::uint8) ((juce::uint16) (out[i] * under + toned (i) * over + 128) >> 8);
    }
}
} // namespace

juce::Rectangle<int> RowPairBlowUp::wholePixelsOf (juce::Rectangle<float> destination)
{
    const int left = (int) std::ceil (destination.getX()), top = (int) std::ceil (destination.getY());
    const int right = (int) std::floor (destination.getRight()), bottom = (int) std::floor (destination.getBottom());
    return right > left && bottom > top ? juce::Rectangle<int> (left, top, right - left, bottom - top) : juce::Rectangle<int>();
}

void RowPairBlowUp::drawRows (const juce::Image::BitmapData& source, int firstRow, int numRows,
                              juce::Image::BitmapData& target, juce::Rectangle<float> destination, juce::Rectangle<int> hidden,
                              const LineTone* tones)
{
    jassert (source.pixelFormat == juce::Image::RGB && target.pixelFormat == juce::Image::RGB);
    jassert (numRows == 1 || numRows == 2);

    const int firstColumn = juce::jmax ((int) std::floor (destination.getX()), 0);
    const int endColumn = juce::jmin ((int) std::ceil (destination.getRight()), target.width);
    const int firstLine = juce::jmax ((int) std::floor (destination.getY()), 0);
    const int endLine = juce::jmin ((int) std::ceil (destination.getBottom()), target.height);

    if (firstColumn >= endColumn || firstLine >= endLine || numRows <= 0 || source.width <= 0)
        return;

    sampleColumns (source.width, firstColumn, endColumn, destination);
    stretchRows (source, firstRow, firstRow + numRows - 1);

    const double rowsPerLine = (double) numRows / destination.getHeight();
    const int count = endColumn - firstColumn;
    const int hiddenFrom = juce::jlimit (0, count, hidden.getX() - firstColumn);
    const int hiddenTo = juce::jlimit (hiddenFrom, count, hidden.getRight() - firstColumn);

    for (int line = firstLine; line < endLine; ++line)
    {
        const bool partlyHidden = line >= hidden.getY() && line < hidden.getBottom() && hiddenTo > hiddenFrom;

        if (partlyHidden && hiddenFrom == 0 && hiddenTo == count)
            continue;

        // With two rows the sample lies between them or is clamped to one; with one, on it.
        const auto [row, weight] = samplePosition (((double) line + 0.5 - destination.getY()) * rowsPerLine - 0.5, numRows);
        const int lowerWeight = row > 0 ? 256 : weight;
        auto* out = target.getPixelPointer (firstColumn, line);
        const int lineCoverage = coverage (line, destination.getY(), destination.getBottom());
        const auto tone = tones != nullptr ? tones[line] : LineTone();

        if (partlyHidden)
        {
            writeLine (out, lowerWeight, tone, lineCoverage, 0, hiddenFrom);
            writeLine (out, lowerWeight, tone, lineCoverage, hiddenTo, count);
        }
        else
        {
            writeLine (out, lowerWeight, tone, lineCoverage, 0, count);
        }
    }
}

// The sample positions step evenly across the destination, so they are counted up in 1/65536
// of a source pixel.
void RowPairBlowUp::sampleColumns (int sourceWidth, int firstColumn, int endColumn, juce::Rectangle<float> destination)
{
    const double step = (double) sourceWidth / destination.getWidth();
    const double start = ((double) firstColumn + 0.5 - destination.getX()) * step - 0.5;
    const auto count = (size_t) (endColumn - firstColumn);
    sampleOffsets.resize (count);
    sampleWeights.resize (count);

    const auto fixedStep = (std::int64_t) std::llround (step * 65536.0);
    auto position = (std::int64_t) std::floor (start * 65536.0);
    const std::int64_t lastPixel = sourceWidth - 1;

    for (size_t i = 0; i < count; ++i, position += fixedStep)
    {
        const auto pixel = position >> 16; // rounds toward minus infinity
        const bool inside = pixel >= 0 && pixel < lastPixel;
        sampleOffsets[i] = 3 * (int) (inside ? pixel : (pixel < 0 ? 0 : lastPixel));
        sampleWeights[i] = inside ? (int) ((position >> 8) & 255) : 0;
    }

    firstCoverage = coverage (firstColumn, destination.getX(), destination.getRight());
    lastCoverage = coverage (endColumn - 1, destination.getX(), destination.getRight());
}

// Both rows of the band at once, as they share every sample position.
void RowPairBlowUp::stretchRows (const juce::Image::BitmapData& source, int upperRow, int lowerRow)
{
    const int bytes = 3 * source.width;
    paddedRows.resize ((size_t) (2 * (bytes + 3)));
    auto* upper = paddedRows.data();
    auto* lower = upper + bytes + 3;

    for (auto [row, padded] : { std::pair { upperRow, upper }, std::pair { lowerRow, lower } })
    {
        std::copy_n (source.getLinePointer (row), bytes, padded);
        std::copy_n (padded + bytes - 3, 3, padded + bytes);
    }

    const auto count = sampleOffsets.size();
    upperLine.resize (3 * count);
    lowerLine.resize (3 * count);
    auto* __restrict upperOut = upperLine.data();
    auto* __restrict lowerOut = lowerLine.data();

    for (size_t i = 0; i < count; ++i)
    {
        const int offset = sampleOffsets[i], weight = sampleWeights[i], keep = 256 - weight;

        for (int c = 0; c < 3; ++c)
        {
            upperOut[3 * i + (size_t) c] = (juce::uint8) ((upper[offset + c] * keep + upper[offset + 3 + c] * weight + 128) >> 8);
            lowerOut[3 * i + (size_t) c] = (juce::uint8) ((lower[offset + c] * keep + lower[offset + 3 + c] * weight + 128) >> 8);
        }
    }
}

// Columns from to to of a line. The first and last column of the destination may be covered
// only in part, and are blended by that part.
void RowPairBlowUp::writeLine (juce::uint8* out, int lowerWeight, LineTone tone, int lineCoverage, int from, int to) const
{
    const int last = (int) sampleOffsets.size() - 1;
    const auto write = [&] (int begin, int end, int amount)
    {
        if (end > begin)
            mixBytes (out + 3 * begin, upperLine.data() + 3 * begin, lowerLine.data() + 3 * begin, lowerWeight, tone, amount,
                      3 * (end - begin));
    };
    const auto edgeAmount = [&] (int columnCoverage) { return (columnCoverage * lineCoverage + 128) >> 8; };

    const int innerFrom = juce::jmax (from, 1), innerTo = juce::jmin (to, last);

    if (from == 0)
        write (0, 1, edgeAmount (firstCoverage));

    write (innerFrom, innerTo, lineCoverage);

    if (to > last && last > 0)
        write (last, last + 1, edgeAmount (lastCoverage));
}
