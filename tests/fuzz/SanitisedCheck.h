/*
 * Aborts unless a curve is in normal form: at least two points, x running exactly from 0 to 1 and
 * never decreasing, x and y within 0..1, bend within -1..1; a failure prints the reason and every
 * point first.
 */
#pragma once

#include "processor/curves/CurvePoint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

/** Aborts (so the fuzzer records the input) unless the curve is in normal form. */
inline void requireSanitised (const Curve& curve, const char* what)
{
    auto fail = [what, &curve] (const char* why)
    {
        std::fprintf (stderr, "%s: curve not sanitised: %s\n", what, why);

        for (const auto& p : curve)
            std::fprintf (stderr, "  (%.9g, %.9g, %.9g)\n", (double) p.x, (double) p.y, (double) p.bend);

        std::abort();
    };

    if (curve.size() < 2)
        fail ("fewer than two points");

    /* fail aborts, so an empty curve never reaches front() here. */
    if (curve.front().x != 0.0f || curve.back().x != 1.0f)
        fail ("ends not at 0 and 1");

    for (size_t i = 0; i < curve.size(); ++i)
    {
        const auto& p = curve[i];

        /* A NaN fails this negated test because every comparison with NaN is false. */
        if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f && p.bend >= -1.0f && p.bend <= 1.0f))
            fail ("value out of range");

        if (i > 0 && curve[i - 1].x > p.x)
            fail ("not sorted by x");
    }
}
