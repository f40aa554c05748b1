#pragma once

#include "processor/curves/CurvePoint.h"

/** Samples the curve at count evenly spaced positions from x = 0 to x = 1 into out.
    Allocates nothing. The points must not be empty; count <= 0 writes nothing and count 1
    writes the last point's y.
*/
void renderCurveTable (const Curve& points, float* out, int count) noexcept;

/** The curve's value at one position x in 0..1, by the same rule as renderCurveTable(). */
float curveValueAt (const Curve& points, float x) noexcept;
