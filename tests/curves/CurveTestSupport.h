/*
 * Streams a CurvePoint as (x, y, bend) so test failures print readable points.
 */
#pragma once

#include "processor/curves/CurvePoint.h"
#include "tests/support/TestSeed.h"

#include <ostream>

inline std::ostream& operator<< (std::ostream& os, const CurvePoint& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.bend << ")";
}
