#include "editor/CurveEditor.h"

#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveRendering.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

#include <cmath>
#include <cstring>

// Keeping the plot picture current, and the playhead drawn over it.

namespace
{
// Past this phase the playhead is hidden: the engine reports 1 when idle.
constexpr float playheadHiddenFrom = 0.995f;
constexpr float playheadMinimumStep = 1.0e-4f;
constexpr float playheadStripHalfWidth = 5.0f;

// Any difference counts, also to or from a value that is not a number.
bool morphChanged (float now, float before)
{
    if (std::isnan (now) || std::isnan (before))
        return std::isnan (now) != std::isnan (before);

    return now != before;
}

// Two pictures of one size and format.
void copyPixels (const juce::Image& source, juce::Image& destination)
{
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < from.height; ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (from.width * from.pixelStride));
}
} // namespace

void CurveEditor::timerCallback()
{
    if (! isShowing())
        return;

    const auto morph = morphOfBand (band);
    const auto lengthMs = processorRef.curveLengthMs.load();

    // The axis shows whole milliseconds, so only a change of that number is redrawn.
    if (morphChanged (morph, lastMorph) || juce::roundToInt (lengthMs) != juce::roundToInt (lastLengthMs))
    {
        lastMorph = morph;
        lastLengthMs = lengthMs;
        invalidatePlot();
    }

    // Slow movement adds up until it passes the step, since lastPhase stays behind until then.
    const auto phase = processorRef.engine.scope.curvePhase.load();

    if (std::abs (phase - lastPhase) > playheadMinimumStep)
    {
        if (lastPhase < playheadHiddenFrom)
            repaint (playheadStrip (lastPhase));

        if (phase < playheadHiddenFrom)
            repaint (playheadStrip (phase));

        lastPhase = phase;
    }
}

juce::Rectangle<int> CurveEditor::playheadStrip (float phase) const noexcept
{
    const auto plot = getPlotArea();
    const auto x = plot.getX() + phase * plot.getWidth();
    return juce::Rectangle<float> (x - playheadStripHalfWidth, plot.getY() - playheadStripHalfWidth,
                                   2.0f * playheadStripHalfWidth, plot.getHeight() + 2.0f * playheadStripHalfWidth)
        .getSmallestIntegerContainer();
}

void CurveEditor::paint (juce::Graphics& g)
{
    lu::syncSkinFromProperty (*this);

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::jmax (1, juce::roundToInt ((float) getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) getHeight() * scale));

    if (plotCacheDirty || plotCache.getWidth() != width || plotCache.getHeight() != height)
    {
        plotCacheDirty = false;
        renderPlotPicture (scale, width, height);
        ++plotRenderCount;
    }

    g.setOpacity (1.0f);
    g.drawImage (plotCache, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    paintPlayhead (g);
}

// A drag renders the picture on every mouse move. The screen and the grid under everything
// change only with the size, the scale and the skin, so they are drawn once into a picture of
// their own and copied in: the same pixels as drawing them on a cleared picture, for a copy.
void CurveEditor::renderPlotPicture (float scale, int width, int height)
{
    const PlotBackgroundKey key{ getWidth(), getHeight(), scale, lu::Palette::screen.getARGB(), lu::Palette::grid.getARGB() };

    if (! plotBackground.isValid() || key != plotBackgroundKey)
    {
        plotBackgroundKey = key;
        plotBackground = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (plotBackground);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintScreenAndGrid (g);
    }

    if (plotCache.getWidth() != width || plotCache.getHeight() != height)
        plotCache = juce::Image (juce::Image::ARGB, width, height, false);

    copyPixels (plotBackground, plotCache);
    juce::Graphics g (plotCache);
    g.addTransform (juce::AffineTransform::scale (scale));
    paintPlot (g);
}

// The dot runs on the curve being edited (A or B as selected), not on the morphed curve.
void CurveEditor::paintPlayhead (juce::Graphics& g) const
{
    const auto phase = processorRef.engine.scope.curvePhase.load();

    if (! (phase < playheadHiddenFrom))
        return;

    const auto plot = getPlotArea();
    const auto x = plot.getX() + phase * plot.getWidth();
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());

    const auto value = curveValueAt (editedCurve(), juce::jmax (0.0f, phase));
    g.setColour (juce::Colours::white);
    g.fillPath (playheadDot, juce::AffineTransform::translation (x, plot.getBottom() - value * plot.getHeight()));
}
