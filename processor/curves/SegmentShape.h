#pragma once

#include <cmath>

/** The one definition of a curve's course between two points, used both for the tables the
    engine plays and for the line the editor draws, so that what is drawn is what is heard.

    Goes from y0 (t = 0) to y1 (t = 1); bend is the end point's bend. A positive bend covers
    most of the way early and flattens toward the end point, a negative bend starts slowly.
    Single precision throughout, so the drawn line and the rendered table agree exactly.
*/
inline float segmentShape (float y0, float y1, float bend, float t) noexcept
{
    constexpr float straightBelow = 0.001f;
    auto s = t;

    if (std::abs (bend) >= straightBelow)
    {
        const auto m = -8.0f * bend;
        s = (std::exp (m * t) - 1.0f) / (std::exp (m) - 1.0f);
    }

    return y0 + (y1 - y0) * s;
}
