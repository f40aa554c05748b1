#include "editor/CurveEditor.h"

#include "processor/ParameterIds.h"
#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveRendering.h"

namespace
{
constexpr float plotLeft = 12.0f;
constexpr float plotTop = 10.0f;
constexpr float plotHorizontalMargins = 24.0f;
constexpr float plotVerticalMargins = 20.0f;
constexpr float axisTextHeight = 14.0f;

// A position as a fraction of a span; a plot without extent maps everything to its start.
float fractionOf (float offset, float span) noexcept
{
    return span > 0.0f ? offset / span : 0.0f;
}
} // namespace

CurveEditor::CurveEditor (QuorpSidechainProcessor& processor)
    : processorRef (processor)
{
    for (int bandIndex = 0; bandIndex < ParameterIds::numBands; ++bandIndex)
        morphValues[(size_t) bandIndex] = processorRef.apvts.getRawParameterValue (ParameterIds::morph (bandIndex));

    playheadDot.addEllipse (-3.5f, -3.5f, 7.0f, 7.0f);
    startTimerHz (30);
}

CurveEditor::~CurveEditor() = default;

void CurveEditor::setTarget (int32_t newCurveIndex, int32_t newSlot)
{
    // The editor can move us to another curve while the user drags (the host switching
    // multiband): the drag ends here, and its edits are already in the curve, so the host is
    // told now, as a release would have.
    if (isDragging())
        notifyHost();

    curveIndex = newCurveIndex;
    slot = newCurveIndex < CurveSet::firstRingIndex ? newSlot : 0;
    band = curveIndex % 4;
    dragPoint = dragBend = hoverPoint = hoverBend = -1;
    invalidatePlot();
}

void CurveEditor::refresh()
{
    invalidatePlot();
}

void CurveEditor::invalidatePlot()
{
    plotCacheDirty = true;
    repaint();
}

const Curve& CurveEditor::editedCurve() const noexcept
{
    return processorRef.curves[curveIndex][(int) slot];
}

float CurveEditor::valueAt (const Curve& points, float t) const noexcept
{
    return juce::jlimit (0.0f, 1.0f, curveValueAt (points, t));
}

// The curve position under a pixel column, clamped to the curve.
float CurveEditor::positionAtPixel (float pixelX) const noexcept
{
    const auto plot = getPlotArea();
    return juce::jlimit (0.0f, 1.0f, fractionOf (pixelX - plot.getX(), plot.getWidth()));
}

// Narrower segments (vertical steps) offer no bend: they have no course to shape.
bool CurveEditor::hasBendDot (const Curve& points, size_t k) noexcept
{
    return points[k].x - points[k - 1].x >= 1.0e-4f;
}

juce::Rectangle<float> CurveEditor::getPlotArea() const noexcept
{
    const auto width = juce::jmax (0.0f, (float) getWidth() - plotHorizontalMargins);
    const auto height = juce::jmax (0.0f, juce::jmax (0.0f, (float) getHeight() - plotVerticalMargins) - axisTextHeight);
    return { plotLeft, plotTop, width, height };
}

juce::Point<float> CurveEditor::toScreen (float x, float y) const noexcept
{
    const auto plot = getPlotArea();
    return { plot.getX() + x * plot.getWidth(), plot.getBottom() - y * plot.getHeight() };
}

CurvePoint CurveEditor::fromScreen (juce::Point<float> position) const noexcept
{
    const auto plot = getPlotArea();
    const auto x = fractionOf (position.x - plot.getX(), plot.getWidth());
    const auto y = fractionOf (plot.getBottom() - position.y, plot.getHeight());
    return { juce::jlimit (0.0f, 1.0f, x), juce::jlimit (0.0f, 1.0f, y), 0.0f };
}

juce::Point<float> CurveEditor::getBendDotPosition (int k) const noexcept
{
    const auto& points = editedCurve();
    const auto middle = (points[(size_t) k - 1].x + points[(size_t) k].x) * 0.5f;
    return toScreen (middle, valueAt (points, middle));
}
