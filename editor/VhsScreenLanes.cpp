// The lane picture's layers: one bar of the scope data at half the screen's resolution, starting
// at the view's start column and wrapping past the bar end when the bar is shifted.
#include "editor/VhsScreen.h"

#include "editor/LaneCanvas.h"

#include "processor/QuorpSidechainProcessor.h"
#include "ui/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int numColumns = ScopeData::numColumns;

int wrapColumn (int column)
{
    return ((column % numColumns) + numColumns) % numColumns;
}

// A closed shape around the centre line yc, v[p] x halfHeight above and below it per pixel,
// over the pixels from to to.
juce::Path makeLaneShape (const std::vector<float>& values, float scale, float yc, float halfHeight, int from, int to)
{
    juce::Path shape;
    shape.startNewSubPath ((float) from, yc);

    for (int p = from; p <= to; ++p)
        shape.lineTo ((float) p, yc - juce::jmin (values[(size_t) p] * scale, 1.0f) * halfHeight);

    for (int p = to; p >= from; --p)
        shape.lineTo ((float) p, yc + juce::jmin (values[(size_t) p] * scale, 1.0f) * halfHeight);

    shape.closeSubPath();
    return shape;
}

juce::PathStrokeType stroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

} // namespace

bool VhsScreen::isOn (const RawParameter& rawValue)
{
    return rawValue.load() > 0.5f;
}

// Beneath the sidechain lane: the SPLIT divider, or in OVERLAY the output lane, which the
// sidechain lane covers.
void VhsScreen::drawBeneathSidechain (juce::Graphics& g, LaneCanvas& canvas, const LaneView& view, int from, int to)
{
    const float h = view.height;
    const int pathFrom = juce::jmax (from - pathReach, 0), pathTo = juce::jmin (to + pathReach, (int) view.width - 1);

    if (splitView)
    {
        g.setColour (juce::Colour (0xff6a7ad0).withAlpha (0.35f));
        g.drawHorizontalLine (juce::roundToInt (0.51f * h), 0.0f, view.width);
    }
    else
    {
        paintOutputShape (canvas, makeLaneShape (outputPixels, 1.0f, 0.56f * h, 0.36f * h, pathFrom, pathTo));
    }
}

// The sidechain lane (above the output lane in SPLIT), the gain and ring band over both, and
// the hit marks over everything.
void VhsScreen::drawSidechainAndAbove (juce::Graphics& g, LaneCanvas& canvas, const LaneView& view, int from, int to)
{
    const float h = view.height;
    const int pathFrom = juce::jmax (from - pathReach, 0), pathTo = juce::jmin (to + pathReach, (int) view.width - 1);

    if (splitView)
    {
        paintLaneShape (canvas, lu::Palette::output, makeLaneShape (sidechainPixels, sidechainScale, 0.3f * h, 0.19f * h, pathFrom, pathTo), 0.65f);
        paintOutputShape (canvas, makeLaneShape (outputPixels, 1.0f, 0.72f * h, 0.19f * h, pathFrom, pathTo));
    }
    else
    {
        paintLaneShape (canvas, lu::Palette::output, makeLaneShape (sidechainPixels, sidechainScale, 0.56f * h, 0.36f * h, pathFrom, pathTo),
                        0.45f);
    }

    const float top = (splitView ? 0.53f : 0.14f) * h;
    const float bottom = 0.92f * h;
    drawGainAndRing (canvas, view, top, bottom, pathFrom, pathTo);
    drawHitMarks (g, view, top, bottom);
}

// Sixteenths of the bar while the host plays (beat lines stronger), eight equal parts while it
// does not. The unshifted grid leaves out the bar line on the left edge; the shifted one draws
// the bar line where the bar starts and repeats the grid across the wrap.
void VhsScreen::drawBeatGrid (juce::Graphics& g, const LaneView& view, const GridSettings& grid)
{
    const bool ppqValid = grid.ppqValid;
    const int divisions = ppqValid ? (grid.sixteenths >= 2 ? grid.sixteenths : 1) : 8;
    const int beatEvery = juce::jmax (16 / juce::jmax (grid.denominator, 1), 1);
    const auto beatLine = juce::Colour (0xff6a7ad0).withAlpha (0.4f);
    const auto otherLine = juce::Colour (0xff3a4a8a).withAlpha (0.35f);
    const int firstBar = view.shifted ? -1 : 0, lastBar = view.shifted ? 1 : 0;

    for (int k = firstBar; k <= lastBar; ++k)
    {
        for (int i = view.shifted ? 0 : 1; i < divisions; ++i)
        {
            const double x = (((double) i / divisions + k) * numColumns - view.startColumn) * view.width / numColumns;

            if (x < 0.0 || x > view.width)
                continue;

            g.setColour (ppqValid && i % beatEvery == 0 ? beatLine : otherLine);
            g.drawVerticalLine (juce::roundToInt (x), 0.0f, view.height);
        }
    }
}

// Per pixel the peak of the columns it covers (the deepest for the gain), so that a picture
// narrower than the bar never loses a single loud column. A value that is not a number is
// passed over.
void VhsScreen::resampleLanes (const LaneView& view, int from, int to)
{
    const auto lw = (size_t) view.width;

    for (auto* pixels : { &outputPixels, &sidechainPixels, &gainPixels, &ringPixels })
        if (pixels->size() != lw)
            pixels->resize (lw);

    const auto relaxed = std::memory_order_relaxed;
    const auto& data = scope();

    for (int p = from; p <= to; ++p)
    {
        const double a = view.startColumn + (double) p * numColumns / view.width;
        const double b = view.startColumn + (double) (p + 1) * numColumns / view.width;
        int first = (int) std::floor (a);
        int last = juce::jmax ((int) std::ceil (b) - 1, first);

        if (!view.shifted)
        {
            first = juce::jlimit (0, numColumns - 1, first);
            last = juce::jlimit (0, numColumns - 1, last);
        }

        float out = 0.0f, sidechain = 0.0f, gain = 1.0f, ring = 0.0f;

        for (int c = first; c <= last; ++c)
        {
            const int column = view.shifted ? wrapColumn (c) : c;
            const float o = data.outputLane[column].load (relaxed), s = data.sidechainLane[column].load (relaxed);
            const float gv = data.gainLane[column].load (relaxed), r = data.ringLane[column].load (relaxed);

            if (o > out)
                out = o;
            if (s > sidechain)
                sidechain = s;
            if (gv < gain)
                gain = gv;
            if (r > ring)
                ring = r;
        }

        outputPixels[(size_t) p] = out;
        sidechainPixels[(size_t) p] = sidechain;
        gainPixels[(size_t) p] = gain;
        ringPixels[(size_t) p] = ring;
    }
}

// A quiet sidechain is drawn up to 8 times larger so that its loudest column reaches 95 % of
// its lane; a loud one is never drawn smaller.
void VhsScreen::updateSidechainScale()
{
    float loudest = 0.0f;

    for (const auto& column : scope().sidechainLane)
        if (const float value = column.load (std::memory_order_relaxed); value > loudest)
            loudest = value;

    sidechainScale = loudest > 0.0001f ? juce::jlimit (1.0f, 8.0f, 0.95f / loudest) : 1.0f;
}

// Gain 1 lies on top of the band and full ducking on its bottom; the ring amount fills up
// from the bottom to 80 % of the band.
void VhsScreen::drawGainAndRing (LaneCanvas& canvas, const LaneView& view, float top, float bottom, int from, int to) const
{
    const float range = bottom - top;

    if (isOn (rawValues.duckOn))
    {
        juce::Path gainLine;

        for (int p = from; p <= to; ++p)
        {
            const juce::Point<float> point ((float) p, bottom - juce::jlimit (0.0f, 1.0f, gainPixels[(size_t) p]) * range);

            if (p == from)
                gainLine.startNewSubPath (point);
            else
                gainLine.lineTo (point);
        }

        canvas.strokePath (gainLine, stroke (4.0f), lu::Palette::duck.withAlpha (0.18f));
        canvas.strokePath (gainLine, stroke (1.4f), lu::Palette::duck.brighter (0.2f));
    }

    if (isOn (rawValues.ringOn))
    {
        juce::Path ringArea;
        ringArea.startNewSubPath ((float) from, bottom);

        for (int p = from; p <= to; ++p)
            ringArea.lineTo ((float) p, bottom - 0.8f * juce::jlimit (0.0f, 1.0f, ringPixels[(size_t) p]) * range);

        // The whole area closes at the picture's right edge.
        ringArea.lineTo (to == (int) view.width - 1 ? view.width : (float) to, bottom);
        ringArea.closeSubPath();

        canvas.fillPath (ringArea, lu::Palette::time.withAlpha (0.2f));
        canvas.strokePath (ringArea, stroke (1.2f), lu::Palette::time.brighter (0.2f));
    }
}

// A dashed line through the gain band at each column where a hit became audible.
void VhsScreen::drawHitMarks (juce::Graphics& g, const LaneView& view, float top, float bottom) const
{
    const float end = view.startColumn + (float) numColumns;
    const int first = view.shifted ? (int) std::floor (view.startColumn) : juce::jmax ((int) view.startColumn, 0);
    const int last = view.shifted ? (int) std::ceil (end) : juce::jmin ((int) std::ceil (end), numColumns);

    g.setColour (juce::Colours::white.withAlpha (0.55f));

    for (int c = first; c < last; ++c)
    {
        if (!scope().hitMarks[wrapColumn (c)].load (std::memory_order_relaxed))
            continue;

        // The last columns of the view round to the pixel just past the picture; they are
        // drawn on its last pixel instead of being lost.
        const int x = juce::jmin (juce::roundToInt (((float) c - view.startColumn) * view.width / (float) numColumns),
                                  (int) view.width - 1);

        for (float y = top; y < bottom; y += 6.0f)
            g.drawVerticalLine (x, y, y + 3.0f);
    }
}

// The play line runs on past column 4095 of a shifted bar and returns to the left edge only
// when it reaches the view's start column.
void VhsScreen::drawPlayLine (juce::Graphics& g, const LaneView& view, std::int32_t lastColumn) const
{
    float position = (float) lastColumn;

    if (view.shifted && position < view.startColumn)
        position += (float) numColumns;

    const float x = (position - view.startColumn) * view.width / (float) numColumns;

    if (x < 0.0f || x > view.width)
        return;

    g.setColour (juce::Colours::white.withAlpha (0.25f + 0.5f * flash));
    g.drawVerticalLine (juce::roundToInt (x), 0.0f, view.height);
}

void VhsScreen::paintLaneShape (LaneCanvas& canvas, juce::Colour colour, const juce::Path& path, float fillAlpha)
{
    canvas.strokePath (path, stroke (3.0f), colour.withAlpha (0.18f));
    canvas.fillPath (path, colour.withAlpha (fillAlpha));
    canvas.strokePath (path, stroke (0.9f), colour.brighter (0.35f));
}

// Red and cyan copies either side of the shape make colour fringes.
void VhsScreen::paintOutputShape (LaneCanvas& canvas, const juce::Path& path)
{
    canvas.fillPath (path, juce::Colour (0xffff2050).withAlpha (0.22f), juce::AffineTransform::translation (-2.0f, 0.0f));
    canvas.fillPath (path, juce::Colour (0xff20e0ff).withAlpha (0.22f), juce::AffineTransform::translation (2.0f, 0.0f));
    canvas.fillPath (path, juce::Colour (0xffb7c0ff).withAlpha (0.95f));
    canvas.strokePath (path, stroke (0.7f), juce::Colour (0xfff0f4ff).withAlpha (0.8f));
}
