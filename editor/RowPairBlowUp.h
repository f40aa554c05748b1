#pragma once

#include "editor/LineTone.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Stretches a band of rows of an RGB picture over an area of another RGB picture with bilinear
    filtering, as the framework's medium-quality image drawing does (samples clamped at the
    band's edges, destination edges blended by their coverage), but separably: each source row
    of the band is stretched sideways once, and every destination line is then a mix of two of
    those, which runs on many bytes at a time.

    The scope blows its lane picture up two rows at a time, each pair with its own sideways
    offset, into one picture of the screen's physical pixels, which then reaches the screen in a
    single unfiltered copy instead of one filtered drawing per row pair. The scratch buffers are
    kept, so that a steady paint allocates nothing here. */
class RowPairBlowUp
{
public:
    /** Draws rows firstRow to firstRow + numRows - 1 (one or two) of source stretched over
        destination, in target pixels; destination may be fractional and reach outside the
        target. The pixels of `hidden` are left out: whatever is drawn next covers them whole.
        With tones (one per target line), each pixel is drawn toned. */
    void drawRows (const juce::Image::BitmapData& source, int firstRow, int numRows, juce::Image::BitmapData& target,
                   juce::Rectangle<float> destination, juce::Rectangle<int> hidden = {}, const LineTone* tones = nullptr);

    /** The pixels that a destination covers whole. */
    static juce::Rectangle<int> wholePixelsOf (juce::Rectangle<float> destination);

private:
    /** Where the columns of one destination sample the source. Row pairs that wobble by the same
        whole number of pixels share one, so the last few are kept. */
    struct Sampling
    {
        int sourceWidth = 0, firstColumn = 0, endColumn = 0;
        float x = 0.0f, width = 0.0f; // of the destination

        // Per destination column: its left source pixel, and the weights of that pixel and of its
        // right neighbour (256 - w and w, 0 <= w < 256) as two 16-bit halves.
        std::vector<int> pixels;
        std::vector<int> weightPairs;

        // How much of the first and last column the destination covers (0 to 256).
        int firstCoverage = 256, lastCoverage = 256;

        bool isFor (int sourceWidth, int firstColumn, int endColumn, juce::Rectangle<float> destination) const noexcept;
    };

    const Sampling& samplingFor (int sourceWidth, int firstColumn, int endColumn, juce::Rectangle<float> destination, int targetWidth);
    static void sampleColumns (Sampling& sampling);
    void stretchRows (const Sampling& sampling, const juce::Image::BitmapData& source, int upperRow, int lowerRow);
    void writeLine (const Sampling& sampling, juce::uint8* out, int lowerWeight, LineTone tone, int lineCoverage, int from, int to) const;

    static constexpr size_t keptSamplings = 8;
    std::array<Sampling, keptSamplings> samplings;
    size_t nextSampling = 0;

    // Per source pixel of each of the band's two rows, the pixel and its right neighbour (the
    // last one repeated) with their channels interleaved, in 16-bit lanes.
    std::vector<juce::int16> upperPairs, lowerPairs;

    // The band's two source rows with room to read past their ends, and stretched sideways.
    std::vector<juce::uint8> paddedRow, upperLine, lowerLine;
};
