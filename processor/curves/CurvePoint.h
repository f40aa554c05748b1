#pragma once

#include <vector>

/** One point of a curve. x is the position within the curve's length (0 = the trigger,
    1 = the end), y the value there, bend the shape of the segment that ends at this point
    (0 = straight; the first point's bend shapes nothing).
*/
struct CurvePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float bend = 0.0f;

    bool operator== (const CurvePoint&) const = default;
};

/** A curve is a list of points; once sanitised it is sorted by x, has at least two points,
    and runs from x = 0 to x = 1.
*/
using Curve = std::vector<CurvePoint>;
