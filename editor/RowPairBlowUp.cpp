#include "editor/RowPairBlowUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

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

// One byte of a line: the two stretched rows mixed by the lower one's weight and toned, then
// blended over what is there by an amount (256: written).
inline juce::uint8 mixByte (juce::uint8 under, int upper, int lower, int lowerWeight, LineTone tone, int amount)
{
    const int toned = tone ((upper * (256 - lowerWeight) + lower * lowerWeight + 128) >> 8);
    return amount >= 256 ? (juce::uint8) toned : (juce::uint8) ((under * (256 - amount) + toned * amount + 128) >> 8);
}

// Sixteen bytes at a time in sixteen-bit lanes, which hold every step (255 x 256 + 128 at most);
// packing back to bytes saturates, which clamps the tone at 255.
inline __m128i mixSixteenBytes (__m128i under, __m128i upper, __m128i lower, __m128i upperWeight, __m128i lowerWeight,
                                __m128i scale, __m128i offset, __m128i over, __m128i keep, bool blended)
{
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16 (128);

    const auto half8 = [&] (__m128i (*unpack) (__m128i, __m128i))
    {
        __m128i mixed = _mm_add_epi16 (_mm_mullo_epi16 (unpack (upper, zero), upperWeight), _mm_mullo_epi16 (unpack (lower, zero), lowerWeight));
        mixed = _mm_srli_epi16 (_mm_add_epi16 (mixed, half), 8);
        __m128i toned = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (mixed, scale), 8), offset);

        if (!blended)
            return toned;

        toned = _mm_min_epi16 (toned, _mm_set1_epi16 (255));
        const __m128i sum = _mm_add_epi16 (_mm_mullo_epi16 (unpack (under, zero), keep), _mm_mullo_epi16 (toned, over));
        return _mm_srli_epi16 (_mm_add_epi16 (sum, half), 8);
    };

    return _mm_packus_epi16 (half8 (_mm_unpacklo_epi8), half8 (_mm_unpackhi_epi8));
}

void mixBytes (juce::uint8* out, const juce::uint8* upper, const juce::uint8* lower, int lowerWeight, LineTone tone, int amount,
               int count)
{
    const bool blended = amount < 256;
    const __m128i upperWeight = _mm_set1_epi16 ((short) (256 - lowerWeight)), weight = _mm_set1_epi16 ((short) lowerWeight);
    const __m128i scale = _mm_set1_epi16 ((short) tone.scale), offset = _mm_set1_epi16 ((short) tone.offset);
    const __m128i over = _mm_set1_epi16 ((short) amount), keep = _mm_set1_epi16 ((short) (256 - amount));
    int i = 0;

    for (; i + 16 <= count; i += 16)
    {
        const auto under = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (out + i));
        const auto mixed = mixSixteenBytes (under, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (upper + i)),
                                            _mm_loadu_si128 (reinterpret_cast<const __m128i*> (lower + i)), upperWeight, weight, scale,
                                            offset, over, keep, blended);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), mixed);
    }

    for (; i < count; ++i)
        out[i] = mixByte (out[i], upper[i], lower[i], lowerWeight, tone, amount);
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

    for (auto [row, padded] : { std::pair{ upperRow, upper }, std::pair{ lowerRow, lower } })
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
    const auto edgeAmount = [&] (int columnCoverage)
    { return (columnCoverage * lineCoverage + 128) >> 8; };

    const int innerFrom = juce::jmax (from, 1), innerTo = juce::jmin (to, last);

    if (from == 0)
        write (0, 1, edgeAmount (firstCoverage));

    write (innerFrom, innerTo, lineCoverage);

    if (to > last && last > 0)
        write (last, last + 1, edgeAmount (lastCoverage));
}
