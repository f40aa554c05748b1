#include "editor/RowPairBlowUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// Each pixel of a row beside its right neighbour (the last one beside itself), channel by
// channel in 16-bit lanes: c0 c0' c1 c1' c2 c2', and two lanes to spare.
void pairPixels (const juce::uint8* row, int width, std::vector<juce::uint8>& padded, std::vector<juce::int16>& pairs)
{
    constexpr int lanes = 8, slack = 16;
    const auto bytes = (size_t) (3 * width);
    padded.resize (bytes + slack);
    std::copy_n (row, bytes, padded.data());
    std::copy_n (padded.data() + bytes - 3, 3, padded.data() + bytes);
    pairs.resize ((size_t) (lanes * width));

    const __m128i zero = _mm_setzero_si128();

    for (int s = 0; s < width; ++s)
    {
        const auto* pixel = padded.data() + 3 * s;
        const __m128i here = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pixel));
        const __m128i next = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pixel + 3));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (pairs.data() + lanes * s), _mm_unpacklo_epi8 (_mm_unpacklo_epi8 (here, next), zero));
    }
}

void storeFourBytes (juce::uint8* out, __m128i bytes)
{
    const int low = _mm_cvtsi128_si32 (bytes);
    std::memcpy (out, &low, sizeof (low));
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

    const auto& sampling = samplingFor (source.width, firstColumn, endColumn, destination, target.width);
    stretchRows (sampling, source, firstRow, firstRow + numRows - 1);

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
            writeLine (sampling, out, lowerWeight, tone, lineCoverage, 0, hiddenFrom);
            writeLine (sampling, out, lowerWeight, tone, lineCoverage, hiddenTo, count);
        }
        else
        {
            writeLine (sampling, out, lowerWeight, tone, lineCoverage, 0, count);
        }
    }
}

bool RowPairBlowUp::Sampling::isFor (int sourceWidthToUse, int first, int end, juce::Rectangle<float> destination) const noexcept
{
    return sourceWidth == sourceWidthToUse && firstColumn == first && endColumn == end && x == destination.getX()
           && width == destination.getWidth();
}

const RowPairBlowUp::Sampling& RowPairBlowUp::samplingFor (int sourceWidth, int firstColumn, int endColumn,
                                                           juce::Rectangle<float> destination, int targetWidth)
{
    for (const auto& sampling : samplings)
        if (sampling.isFor (sourceWidth, firstColumn, endColumn, destination))
            return sampling;

    // Room for a destination across the whole target in every kept sampling at once, so that
    // a row pair thrown aside to a new place later takes no allocation.
    if (const auto most = (size_t) (endColumn - firstColumn); samplings[nextSampling].pixels.capacity() < most)
    {
        for (auto& kept : samplings)
        {
            kept.pixels.reserve (juce::jmax (most, (size_t) targetWidth));
            kept.weightPairs.reserve (juce::jmax (most, (size_t) targetWidth));
        }
    }

    auto& sampling = samplings[nextSampling];
    nextSampling = (nextSampling + 1) % samplings.size();

    sampling.sourceWidth = sourceWidth;
    sampling.firstColumn = firstColumn;
    sampling.endColumn = endColumn;
    sampling.x = destination.getX();
    sampling.width = destination.getWidth();
    sampleColumns (sampling);
    return sampling;
}

// The sample positions step evenly across the destination, so they are counted up in 1/65536
// of a source pixel.
void RowPairBlowUp::sampleColumns (Sampling& sampling)
{
    const double step = (double) sampling.sourceWidth / sampling.width;
    const double start = ((double) sampling.firstColumn + 0.5 - sampling.x) * step - 0.5;
    const auto count = (size_t) (sampling.endColumn - sampling.firstColumn);
    sampling.pixels.resize (count);
    sampling.weightPairs.resize (count);

    const auto fixedStep = (std::int64_t) std::llround (step * 65536.0);
    auto position = (std::int64_t) std::floor (start * 65536.0);
    const std::int64_t lastPixel = sampling.sourceWidth - 1;

    for (size_t i = 0; i < count; ++i, position += fixedStep)
    {
        const auto pixel = position >> 16; // rounds toward minus infinity
        const bool inside = pixel >= 0 && pixel < lastPixel;
        const int weight = inside ? (int) ((position >> 8) & 255) : 0;
        sampling.pixels[i] = (int) (inside ? pixel : (pixel < 0 ? 0 : lastPixel));
        sampling.weightPairs[i] = (256 - weight) | (weight << 16);
    }

    const float right = sampling.x + sampling.width;
    sampling.firstCoverage = coverage (sampling.firstColumn, sampling.x, right);
    sampling.lastCoverage = coverage (sampling.endColumn - 1, sampling.x, right);
}

// Both rows of the band at once, as they share every sample position: each destination pixel
// of a row is its two source pixels weighted, all three channels in one multiply-add.
void RowPairBlowUp::stretchRows (const Sampling& sampling, const juce::Image::BitmapData& source, int upperRow, int lowerRow)
{
    const int width = source.width;
    constexpr int lanes = 8;

    for (auto [row, pairs] : { std::pair{ upperRow, &upperPairs }, std::pair{ lowerRow, &lowerPairs } })
        pairPixels (source.getLinePointer (row), width, paddedRow, *pairs);

    const auto count = sampling.pixels.size();
    upperLine.resize (3 * count + 1); // each pixel is stored as four bytes, the fourth overwritten by the next
    lowerLine.resize (3 * count + 1);

    const __m128i half = _mm_set1_epi32 (128), zero = _mm_setzero_si128();
    const auto* upper = upperPairs.data();
    const auto* lower = lowerPairs.data();
    auto* upperOut = upperLine.data();
    auto* lowerOut = lowerLine.data();

    for (size_t i = 0; i < count; ++i)
    {
        const __m128i weights = _mm_set1_epi32 (sampling.weightPairs[i]);
        const auto at = (size_t) sampling.pixels[i] * lanes;
        const auto stretch = [&] (const juce::int16* pairs)
        {
            const __m128i sum = _mm_madd_epi16 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (pairs + at)), weights);
            return _mm_srli_epi32 (_mm_add_epi32 (sum, half), 8);
        };

        const __m128i both = _mm_packus_epi16 (_mm_packs_epi32 (stretch (upper), stretch (lower)), zero);
        storeFourBytes (upperOut + 3 * i, both);
        storeFourBytes (lowerOut + 3 * i, _mm_srli_si128 (both, 4));
    }
}

// Columns from to to of a line. The first and last column of the destination may be covered
// only in part, and are blended by that part.
void RowPairBlowUp::writeLine (const Sampling& sampling, juce::uint8* out, int lowerWeight, LineTone tone, int lineCoverage, int from,
                               int to) const
{
    const int last = (int) sampling.pixels.size() - 1;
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
        write (0, 1, edgeAmount (sampling.firstCoverage));

    write (innerFrom, innerTo, lineCoverage);

    if (to > last && last > 0)
        write (last, last + 1, edgeAmount (sampling.lastCoverage));
}
