#pragma once

#include "processor/curves/CurvePoint.h"

/** Brings a curve into its normal form: x, y in 0..1 and bend in -1..1 (clamped; a value that
    is not a number becomes 0, the way the curve text writes it), points stably sorted by x,
    at least two points (an empty list becomes a flat line at 1, a single point is doubled),
    the first x exactly 0 and the last x exactly 1.
*/
Curve sanitiseCurve (Curve points);

/** The in-place normal form behind sanitiseCurve(). */
void sanitiseInPlace (Curve& points);

/** A copy of the curve mirrored vertically (y becomes 1 - y, bends kept), sanitised. */
Curve invertCurve (const Curve& points);
