#pragma once

#include "editor/LineTone.h"

#include <juce_graphics/juce_graphics.h>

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
    void sampleColumns (int sourceWidth, int firstColumn, int endColumn, juce::Rectangle<float> destination);
    void stretchRows (const juce::Image::BitmapData& source, int upperRow, int lowerRow);
    void writeLine (juce::uint8* out, int lowerWeight, LineTone tone, int lineCoverage, int from, int to) const;

    // Per destination column: the byte offset of its left source pixel and the weight of the
    // right neighbour (0 to 256); how much the first and last column are covered (0 to 256).
    std::vector<int> sampleOffsets, sampleWeights;
    int firstCoverage = 256, lastCoverage = 256;

    // The band's two source rows with their last pixel repeated, and stretched sideways.
    std::vector<juce::uint8> paddedRows, upperLine, lowerLine;
};
