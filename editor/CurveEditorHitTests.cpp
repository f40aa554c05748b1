/*
 * Finds what lies under a mouse position for the gesture handlers. Each test reads the processor's
 * current curve on every call and maps it with the same plot geometry that painting uses, so
 * nothing is cached between calls. The point and bend-dot tests keep the nearest candidate inside
 * a fixed radius, while the segment and line tests work from the pixel column.
 */
#include "editor/CurveEditor.h"

#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveRendering.h"

// What lies under the mouse. Distances are in component pixels; a tie goes to the lower index.

namespace
{
constexpr float pointHitRadius = 9.0f;
constexpr float bendDotHitRadius = 10.0f;
constexpr float curveLineHalfHeight = 14.0f;
constexpr float curveLineSideSlack = 4.0f;

// segmentAt() only takes a segment strictly wider than this, so that a bend drag started off
// the dots never lands on a step.
constexpr float narrowestDraggedSegment = 1.0e-4f;
} // namespace

int32_t CurveEditor::hitPoint (juce::Point<float> position) const noexcept
{
    const auto& points = editedCurve();
    // Starting at the radius makes it an exclusive limit: a point exactly 9 px from the mouse is
    // not hit.
    auto nearest = pointHitRadius;
    int32_t result = -1;

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto distance = position.getDistanceFrom (toScreen (points[i].x, points[i].y));

        if (distance < nearest)
        {
            nearest = distance;
            result = (int32_t) i;
        }
    }

    return result;
}

int32_t CurveEditor::segmentAt (float pixelX) const noexcept
{
    const auto& points = editedCurve();

    if (points.size() < 2)
        return -1;

    const auto t = positionAtPixel (pixelX);

    // The first spanning segment wins, so a t on a shared end point goes to the left one: points
    // at x 0, 0.5 and 1 with t = 0.5 give 1. The result is the index of the segment's right end
    // point.
    for (size_t k = 1; k < points.size(); ++k)
        if (points[k - 1].x <= t && t <= points[k].x && points[k].x - points[k - 1].x > narrowestDraggedSegment)
            return (int32_t) k;

    return -1;
}

bool CurveEditor::isOnCurveLine (juce::Point<float> position) const noexcept
{
    const auto plot = getPlotArea();

    // The slack lets a line press start up to 4 px outside the plot; positionAtPixel then clamps
    // to the curve's end.
    if (position.x < plot.getX() - curveLineSideSlack || position.x > plot.getRight() + curveLineSideSlack)
        return false;

    const auto lineY = plot.getBottom() - curveValueAt (editedCurve(), positionAtPixel (position.x)) * plot.getHeight();
    return std::abs (lineY - position.y) < curveLineHalfHeight;
}

int32_t CurveEditor::hitBendDot (juce::Point<float> position) const noexcept
{
    const auto& points = editedCurve();
    auto nearest = bendDotHitRadius;
    int32_t result = -1;

    for (size_t k = 1; k < points.size(); ++k)
    {
        if (! hasBendDot (points, k))
            continue;

        const auto distance = position.getDistanceFrom (getBendDotPosition ((int) k));

        if (distance < nearest)
        {
            nearest = distance;
            result = (int32_t) k;
        }
    }

    return result;
}
