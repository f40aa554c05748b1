/*
 * Draws the curve editor's plot from the processor's curves on every call, keeping no state
 * between calls. paintScreenAndGrid draws the screen and grid. paintPlot then layers the rest back
 * to front, from the reference curve and morph mix to the edited curve, the active bend, the dots,
 * the points and the texts. Every curve is sampled through valueAt, which clamps to 0..1, and
 * placed with getPlotArea, so a resize moves everything together.
 */
#include "editor/CurveEditor.h"

#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveRendering.h"
#include "ui/Fonts.h"
#include "ui/Painters.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
// At least 64 intervals keep narrow plots smooth; a highlighted segment always gets 48, whatever
// its width.
constexpr int minimumPathIntervals = 64;
constexpr int bendHighlightIntervals = 48;
constexpr float morphVisibleAbove = 0.001f;

const juce::Colour outlineColour{ 0xffcfe8ff };

juce::Colour accentOf (int32_t curveIndex)
{
    switch (curveIndex)
    {
        case 0: return lu::Palette::duck;
        case 1: return lu::Palette::bypass;
        case 2: return lu::Palette::time;
        case 3: return lu::Palette::trigger;
        default: return lu::Palette::ring;
    }
}

// A path through the plot of a value function sampled at numIntervals + 1 evenly spaced
// positions from start to end (curve x), one point per interval boundary.
template <typename ValueAt>
juce::Path samplePath (juce::Rectangle<float> plot, float start, float end, int numIntervals, ValueAt valueAt)
{
    juce::Path path;
    path.preallocateSpace (3 * (numIntervals + 1));

    for (int i = 0; i <= numIntervals; ++i)
    {
        // Each x comes from i rather than from a running sum, so the last sample lands exactly on
        // end: start 0.25, end 0.5 and 48 intervals put i = 24 at 0.375.
        const auto x = start + (float) i * (end - start) / (float) numIntervals;
        // Value 1 maps to the plot's top: with a plot from y 10 and 142 high, value 0.25 sits at
        // 152 - 35.5 = 116.5.
        const juce::Point<float> pixel{ plot.getX() + x * plot.getWidth(), plot.getBottom() - valueAt (x) * plot.getHeight() };

        if (i == 0)
            path.startNewSubPath (pixel);
        else
            path.lineTo (pixel);
    }

    return path;
}

// Called in passes from widest and faintest to thinnest and brightest, it builds the glow by
// overdraw.
void strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

juce::String CurveEditor::bendLabel (float bend)
{
    // Adding 0 turns a negative zero into zero, which reads "+0.00".
    const auto value = bend + 0.0f;
    // A negative value prints its own minus sign, so only zero and positive values get the plus:
    // 0.25 reads "CURVE +0.25" and -0.5 reads "CURVE -0.50".
    return juce::String ("CURVE ") + (value >= 0.0f ? "+" : "") + juce::String (value, 2);
}

// One point per plot pixel, at least 64 intervals.
juce::Path CurveEditor::buildCurvePath (const Curve& points) const
{
    const auto plot = getPlotArea();
    // A plot 1108 px wide gets 1108 intervals; one 40 px wide still gets 64.
    const auto numIntervals = juce::jmax (minimumPathIntervals, (int) plot.getWidth());
    return samplePath (plot, 0.0f, 1.0f, numIntervals, [&] (float t)
                       { return valueAt (points, t); });
}

// Everything over the screen and the grid, which the plot background already holds.
void CurveEditor::paintPlot (juce::Graphics& g) const
{
    const auto accent = accentOf (curveIndex);
    // A bend being dragged outranks the hovered one; -1 and 0 both mean none, as segments start at
    // 1.
    const auto active = dragBend > 0 ? dragBend : hoverBend;

    paintReferenceCurve (g);
    paintMorphedCurve (g);
    paintCurve (g, accent);
    paintActiveBend (g, active);
    paintBendDots (g, accent, active);
    paintPoints (g, accent);
    paintAxisTexts (g);
    paintCurveLabel (g, accent);
}

float CurveEditor::morphOfBand (int32_t bandIndex) const noexcept
{
    // Reads the atomic looked up in the constructor. bandIndex must be 0..3, which
    // paintMorphedCurve ensures by returning early for ring curves.
    return morphValues[(size_t) bandIndex]->load();
}

void CurveEditor::paintScreenAndGrid (juce::Graphics& g) const
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (lu::Palette::screen.withAlpha (0.85f));
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (outlineColour.withAlpha (0.18f));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), 8.0f, 1.0f);

    const auto plot = getPlotArea();
    g.setColour (lu::Palette::grid.withAlpha (0.45f));

    // Seven lines split the plot into eighths across and three into quarters up; a plot from x 12
    // and 800 wide has its first line at 112.
    for (int k = 1; k <= 7; ++k)
        g.drawVerticalLine (juce::roundToInt (plot.getX() + plot.getWidth() * (float) k / 8.0f), plot.getY(), plot.getBottom());

    for (int k = 1; k <= 3; ++k)
        g.drawHorizontalLine (juce::roundToInt (plot.getY() + plot.getHeight() * (float) k / 4.0f), plot.getX(), plot.getRight());

    g.setColour (lu::Palette::grid);
    g.drawRect (plot, 1.0f);
}

// The ducking curve's other slot, or for a ring curve the ducking curve A of the same band.
void CurveEditor::paintReferenceCurve (juce::Graphics& g) const
{
    const auto isRing = curveIndex >= CurveSet::firstRingIndex;
    // For a ducking curve, 1 - slot picks the other slot. For a ring curve, band is curveIndex %
    // 4, so ring curve 5 shows ducking curve 1, slot 0.
    const auto& reference = isRing ? processorRef.curves[band][0] : processorRef.curves[curveIndex][1 - (int) slot];

    const float dashes[] = { 4.0f, 4.0f };
    juce::Path dashed;
    juce::PathStrokeType (1.2f).createDashedStroke (dashed, buildCurvePath (reference), dashes, 2);

    g.setColour (isRing ? accentOf (band).withAlpha (0.4f) : lu::Palette::textDim.withAlpha (0.45f));
    g.fillPath (dashed);
}

// The mix of A and B that the engine plays at the band's current morph.
void CurveEditor::paintMorphedCurve (juce::Graphics& g) const
{
    if (curveIndex >= CurveSet::firstRingIndex)
        return;

    const auto morph = morphOfBand (curveIndex) / 100.0f;

    // Written as a negated comparison so that a NaN morph also hides the mix.
    if (! (morph > morphVisibleAbove))
        return;

    const auto& curveA = processorRef.curves[curveIndex][0];
    const auto& curveB = processorRef.curves[curveIndex][1];
    const auto plot = getPlotArea();
    const auto numIntervals = juce::jmax (minimumPathIntervals, (int) plot.getWidth());
    // Blends the two clamped curves linearly: morph 0.25 draws 0.75 of A plus 0.25 of B at each x.
    const auto path = samplePath (plot, 0.0f, 1.0f, numIntervals, [&] (float t)
                                  { return valueAt (curveA, t) * (1.0f - morph) + valueAt (curveB, t) * morph; });

    g.setColour (lu::Palette::ring.withAlpha (0.8f));
    g.strokePath (path, juce::PathStrokeType (1.4f));
}

void CurveEditor::paintCurve (juce::Graphics& g, juce::Colour accent) const
{
    const auto plot = getPlotArea();
    const auto path = buildCurvePath (editedCurve());

    // The fill closes the curve down to the plot's bottom corners, under a gradient from 0.18
    // alpha at the top to 0.02 at the bottom.
    juce::Path area (path);
    area.lineTo (plot.getRight(), plot.getBottom());
    area.lineTo (plot.getX(), plot.getBottom());
    area.closeSubPath();
    g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.18f), 0.0f, plot.getY(),
                                             accent.withAlpha (0.02f), 0.0f, plot.getBottom(), false));
    g.fillPath (area);

    strokeGlow (g, path, accent.withAlpha (0.12f), 7.0f);
    strokeGlow (g, path, accent.withAlpha (0.28f), 3.8f);
    strokeGlow (g, path, accent.brighter (0.2f), 1.8f);
}

// The segment whose bend is being dragged or offered, with its bend value in a pill placed on
// the far side of the dot from the plot's nearer edge.
void CurveEditor::paintActiveBend (juce::Graphics& g, int32_t active) const
{
    const auto& points = editedCurve();

    // Nothing is drawn for none (0 or -1) or for an index the current curve no longer has.
    if (active <= 0 || active >= (int32_t) points.size())
        return;

    const auto k = (size_t) active;
    // Only the segment's own x span is sampled, so the highlight sits exactly over that part of
    // the curve.
    const auto path = samplePath (getPlotArea(), points[k - 1].x, points[k].x, bendHighlightIntervals,
                                  [&] (float x)
                                  { return valueAt (points, x); });
    strokeGlow (g, path, juce::Colours::white.withAlpha (0.18f), 8.0f);
    strokeGlow (g, path, juce::Colours::white, 2.2f);

    const auto plot = getPlotArea();
    const auto dot = getBendDotPosition (active);
    // A dot below the plot's middle gets the pill above it, otherwise below, with the 130 by 22
    // pill centred 22 px from the dot. With a middle at y 81, a dot at y 120 gets a pill centred
    // at 98.
    const auto offset = dot.y > plot.getY() + plot.getHeight() / 2.0f ? -22.0f : 22.0f;
    lu::drawTextPill (g, { dot.x - 65.0f, dot.y + offset - 11.0f, 130.0f, 22.0f }, bendLabel (points[k].bend), lu::Palette::duck);
}

void CurveEditor::paintBendDots (juce::Graphics& g, juce::Colour accent, int32_t active) const
{
    const auto& points = editedCurve();

    for (size_t k = 1; k < points.size(); ++k)
    {
        if (! hasBendDot (points, k))
            continue;

        const auto c = getBendDotPosition ((int) k);

        // The active dot is drawn larger and white with a halo; the others are small hollow rings
        // in the accent.
        if ((int32_t) k == active)
        {
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.fillEllipse (c.x - 7.0f, c.y - 7.0f, 14.0f, 14.0f);
            g.setColour (juce::Colours::white);
            g.fillEllipse (c.x - 3.5f, c.y - 3.5f, 7.0f, 7.0f);
        }
        else
        {
            g.setColour (lu::Palette::inset);
            g.fillEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f);
            g.setColour (accent.brighter (0.3f).withAlpha (0.8f));
            g.drawEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f, 1.2f);
        }
    }
}

void CurveEditor::paintPoints (juce::Graphics& g, juce::Colour accent) const
{
    const auto& points = editedCurve();

    for (size_t j = 0; j < points.size(); ++j)
    {
        const auto c = toScreen (points[j].x, points[j].y);
        const auto highlighted = (int32_t) j == hoverPoint || (int32_t) j == dragPoint;

        g.setColour (accent.withAlpha (0.25f));
        g.fillEllipse (c.x - 8.0f, c.y - 8.0f, 16.0f, 16.0f);
        g.setColour (lu::Palette::inset);
        g.fillEllipse (c.x - 4.5f, c.y - 4.5f, 9.0f, 9.0f);
        g.setColour (highlighted ? juce::Colours::white : accent.brighter (0.3f));
        g.drawEllipse (c.x - 4.5f, c.y - 4.5f, 9.0f, 9.0f, 1.6f);
    }
}

void CurveEditor::paintAxisTexts (juce::Graphics& g) const
{
    const auto plot = getPlotArea();
    const auto y = plot.getBottom() + 1.0f;

    g.setFont (lu::makeFont (12.0f, false));
    g.setColour (lu::Palette::textDim);
    g.drawText ("0", juce::Rectangle<float> (plot.getX(), y, 40.0f, 14.0f), juce::Justification::centredLeft, true);
    g.drawText (juce::String (juce::roundToInt (processorRef.curveLengthMs.load())) + " ms",
                juce::Rectangle<float> (plot.getRight() - 80.0f, y, 80.0f, 14.0f), juce::Justification::centredRight, true);
    // The hint fills the gap between the 40 px "0" box and the 80 px length box: it starts 40 px
    // in and is 120 px narrower than the plot.
    g.drawText ("dbl-click add  alt-click delete  drag the small dot: bend",
                juce::Rectangle<float> (plot.getX() + 40.0f, y, plot.getWidth() - 120.0f, 14.0f), juce::Justification::centred, true);
}

void CurveEditor::paintCurveLabel (juce::Graphics& g, juce::Colour accent) const
{
    const auto plot = getPlotArea();
    g.setFont (lu::makeFont (12.0f, true));
    g.setColour (accent.withAlpha (0.9f));

    // Ring curves are named in full; ducking curves show only A or B for the slot.
    if (curveIndex >= CurveSet::firstRingIndex)
        g.drawText ("RING AMOUNT", juce::Rectangle<float> (plot.getRight() - 104.0f, plot.getY() + 2.0f, 100.0f, 14.0f),
                    juce::Justification::centredRight, true);
    else
        g.drawText (slot == 0 ? "A" : "B", juce::Rectangle<float> (plot.getRight() - 18.0f, plot.getY() + 2.0f, 14.0f, 14.0f),
                    juce::Justification::centred, true);
}
