#include "processor/curves/CurveRendering.h"

#include "processor/curves/SegmentShape.h"

#include <algorithm>

namespace
{
constexpr float verticalStepWidth = 1.0e-6f;

// The segment holding x ends at the first point (in list order, from the second) whose x
// is at least x, so at a vertical step the step's own x takes the lower point's y.
size_t findSegmentEnd (const Curve& points, float x) noexcept
{
    for (size_t k = 1; k < points.size(); ++k)
        if (points[k].x >= x)
            return k;

    return points.size();
}

float valueOnSegment (const CurvePoint& start, const CurvePoint& end, float x) noexcept
{
    const auto dx = end.x - start.x;

    if (dx <= verticalStepWidth)
        return end.y;

    const auto t = std::clamp ((x - start.x) / dx, 0.0f, 1.0f);
    return segmentShape (start.y, end.y, end.bend, t);
}
} // namespace

float curveValueAt (const Curve& points, float x) noexcept
{
    if (points.size() < 2)
        return points.back().y;

    const auto k = findSegmentEnd (points, x);

    if (k == points.size())
        return points.back().y;

    return valueOnSegment (points[k - 1], points[k], x);
}

void renderCurveTable (const Curve& points, float* out, int count) noexcept
{
    if (count <= 0)
        return;

    // A single entry has no spacing; it holds the curve's final value.
    if (count == 1)
    {
        out[0] = points.back().y;
        return;
    }

    const auto lastIndex = static_cast<float> (count - 1);

    for (int j = 0; j < count; ++j)
    {
        const auto x = std::clamp (static_cast<float> (j) / lastIndex, 0.0f, 1.0f);
        out[j] = curveValueAt (points, x);
    }
}
