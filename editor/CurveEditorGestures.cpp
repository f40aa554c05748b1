#include "editor/CurveEditor.h"

#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveSanitising.h"

#include <cmath>

namespace
{
// 120 pixels of vertical travel change a bend by 1.
constexpr float bendPixelsPerUnit = 120.0f;

// Ctrl snaps a dragged point to sixteenths across and twentieths up.
constexpr float snapColumns = 16.0f;
constexpr float snapRows = 20.0f;

// A double-click adds a point only while the curve has fewer than this many.
constexpr size_t maxPoints = 32;

float snap (float value, float divisions)
{
    return std::round (value * divisions) / divisions;
}
} // namespace

void CurveEditor::updateHover (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    const auto point = hitPoint (position);
    auto bend = -1;

    if (point < 0 && editedCurve().size() >= 2)
        bend = hitBendDot (position);

    if (point < 0 && bend < 0 && modifiers.isCtrlDown() && isOnCurveLine (position))
        bend = segmentAt (position.x);

    if (point != hoverPoint || bend != hoverBend)
    {
        hoverPoint = point;
        hoverBend = bend;
        invalidatePlot();
    }

    if (dragBend > 0 || hoverBend > 0)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else if (hoverPoint >= 0)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void CurveEditor::mouseMove (const juce::MouseEvent& event)
{
    updateHover (event.position, event.mods);
}

void CurveEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (isMouseOver() && ! isDragging())
        updateHover (getMouseXYRelative().toFloat(), modifiers);
}

void CurveEditor::mouseExit (const juce::MouseEvent&)
{
    // A bend drag may leave the component; its highlight stays until the button is released.
    if (dragBend >= 0)
        return;

    hoverPoint = hoverBend = -1;
    invalidatePlot();
}

void CurveEditor::mouseDown (const juce::MouseEvent& event)
{
    const auto points = editedCurve();
    const auto point = hitPoint (event.position);
    dragPoint = dragBend = -1;
    downPosition = event.position;

    if (point >= 0)
    {
        if (event.mods.isAltDown() || event.mods.isRightButtonDown())
            deletePoint (points, point);
        else
            dragPoint = point;

        return;
    }

    const auto onDot = points.size() >= 2 && hitBendDot (event.position) >= 0;

    if (onDot || (event.mods.isCtrlDown() && isOnCurveLine (event.position)) || event.mods.isShiftDown())
        startBendDrag (points, event.position);
}

// The end points hold the curve's span, and a curve keeps at least two points.
void CurveEditor::deletePoint (Curve points, int32_t index)
{
    const auto isEndPoint = index == 0 || index == (int32_t) points.size() - 1;

    if (isEndPoint || points.size() < 3)
        return;

    points.erase (points.begin() + index);
    commitCurve (points);
}

// The nearest bend dot within reach, else the segment under the mouse.
void CurveEditor::startBendDrag (const Curve& points, juce::Point<float> position)
{
    if (points.size() >= 2)
        dragBend = hitBendDot (position);

    if (dragBend < 0)
        dragBend = segmentAt (position.x);

    if (dragBend > 0)
        dragStartBend = points[(size_t) dragBend].bend;
}

void CurveEditor::mouseDrag (const juce::MouseEvent& event)
{
    const auto& points = editedCurve();
    const auto numPoints = (int32_t) points.size();

    // An index beyond the curve means the curve was replaced during the drag: do nothing.
    if (dragBend > 0 && dragBend < numPoints)
        dragBendTo (points, event.position);
    else if (dragPoint >= 0 && dragPoint < numPoints)
        dragPointTo (points, event.position, event.mods.isCtrlDown());
}

// Moving the mouse up always bows the segment upward on screen, whichever way it runs.
void CurveEditor::dragBendTo (Curve points, juce::Point<float> position)
{
    const auto k = (size_t) dragBend;
    const auto direction = points[k - 1].y <= points[k].y ? 1.0f : -1.0f;
    const auto travel = (downPosition.y - position.y) / bendPixelsPerUnit;

    points[k].bend = juce::jlimit (-1.0f, 1.0f, dragStartBend + direction * travel);
    commitCurve (points);
}

// End points move only vertically; an inner point can reach but never pass a neighbour, so
// the order of the points never changes during a drag.
void CurveEditor::dragPointTo (Curve points, juce::Point<float> position, bool snapToGrid)
{
    auto target = fromScreen (position);

    if (snapToGrid)
    {
        target.x = snap (target.x, snapColumns);
        target.y = snap (target.y, snapRows);
    }

    const auto k = (size_t) dragPoint;
    auto& point = points[k];

    if (k == 0)
        point.x = 0.0f;
    else if (k == points.size() - 1)
        point.x = 1.0f;
    else if (target.x < points[k - 1].x)
        point.x = points[k - 1].x;
    else
        point.x = juce::jmin (target.x, points[k + 1].x);

    point.y = target.y;
    commitCurve (points);
}

void CurveEditor::mouseUp (const juce::MouseEvent& event)
{
    // Once per gesture, moved or not.
    if (isDragging())
        notifyHost();

    dragPoint = dragBend = -1;
    updateHover (event.position, event.mods);
    invalidatePlot();
}

void CurveEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    auto points = editedCurve();

    if (const auto point = hitPoint (event.position); point >= 0)
    {
        points[(size_t) point].bend = 0.0f;
        commitCurve (points);
        return;
    }

    if (points.size() >= 2)
    {
        if (const auto k = hitBendDot (event.position); k > 0)
        {
            points[(size_t) k].bend = 0.0f;
            commitCurve (points);
            return;
        }
    }

    // Anywhere over the component: fromScreen clamps, and sanitising sorts the point into place.
    if (points.size() < maxPoints)
    {
        points.push_back (fromScreen (event.position));
        commitCurve (points);
    }
}

// The one write path: sanitised, to the three bands under LINK (never from the full band),
// and the host told at once unless a drag is under way (it hears on release).
void CurveEditor::commitCurve (const Curve& points)
{
    const auto cleaned = sanitiseCurve (points);

    if (linked && band != 0)
    {
        const auto firstBand = curveIndex < CurveSet::firstRingIndex ? 1 : CurveSet::firstRingIndex + 1;

        for (int c = firstBand; c < firstBand + 3; ++c)
            processorRef.setCurve (c, slot, cleaned);
    }
    else
    {
        processorRef.setCurve (curveIndex, slot, cleaned);
    }

    invalidatePlot();

    if (! isDragging())
        notifyHost();
}

void CurveEditor::notifyHost()
{
    processorRef.updateHostDisplay (juce::AudioProcessor::ChangeDetails{}.withNonParameterStateChanged (true));
}
