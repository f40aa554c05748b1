#include "processor/curves/CurveSanitising.h"

#include <algorithm>
#include <cmath>

namespace
{
// NaN fails every comparison, so it would slip through a plain clamp and break the sort's
// ordering; it becomes 0, which is also what the saved curve text would turn it into.
float clampOrZero (float value, float low, float high) noexcept
{
    if (std::isnan (value))
        return 0.0f;

    return std::clamp (value, low, high);
}

void clampFields (Curve& points) noexcept
{
    for (auto& p : points)
    {
        p.x = clampOrZero (p.x, 0.0f, 1.0f);
        p.y = clampOrZero (p.y, 0.0f, 1.0f);
        p.bend = clampOrZero (p.bend, -1.0f, 1.0f);
    }
}

void sortByX (Curve& points)
{
    std::stable_sort (points.begin(), points.end(),
                      [] (const CurvePoint& a, const CurvePoint& b)
                      { return a.x < b.x; });
}

void ensureTwoPoints (Curve& points)
{
    if (points.empty())
        points = { { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } };
    else if (points.size() == 1)
        points.push_back (points.front());
}

void pinEnds (Curve& points) noexcept
{
    points.front().x = 0.0f;
    points.back().x = 1.0f;
}
} // namespace

void sanitiseInPlace (Curve& points)
{
    clampFields (points);
    sortByX (points);
    ensureTwoPoints (points);
    pinEnds (points);
}

Curve sanitiseCurve (Curve points)
{
    sanitiseInPlace (points);
    return points;
}

Curve invertCurve (const Curve& points)
{
    auto mirrored = points;

    for (auto& p : mirrored)
        p.y = 1.0f - p.y;

    return sanitiseCurve (std::move (mirrored));
}
