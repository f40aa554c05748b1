/*
 * Reduces a 128-value MIDI curve transfer to a point list. It keeps only the values that stray
 * from a straight line drawn from the last kept point, and always keeps both ends.
 */
#include "processor/curves/CurveFromTransfer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float lastPosition = static_cast<float> (numTransferValues - 1);
constexpr float keepAbove = 0.004f;
constexpr float smallestRun = 0.000001f;

float positionOf (int index) noexcept
{
    // Maps index 0..127 onto x in 0..1; for example, 64 gives 64/127 ≈ 0.504.
    return static_cast<float> (index) / lastPosition;
}

// Height at index i of the straight line from the last kept point to the next raw value.
float predictFrom (const CurvePoint& kept, const TransferValues& values, int i) noexcept
{
    // The floor on the run guards the division.
    const auto run = std::max (positionOf (i + 1) - kept.x, smallestRun);
    return kept.y + (positionOf (i) - kept.x) * (values[(size_t) i + 1] - kept.y) / run;
}
} // namespace

Curve thinTransferValues (const TransferValues& values)
{
    Curve points;
    points.push_back ({ 0.0f, values.front(), 0.0f });

    for (int i = 1; i < numTransferValues - 1; ++i)
    {
        const auto value = values[(size_t) i];

        // On a ramp every interior value lies on the predicted line, so none is kept.
        if (std::abs (predictFrom (points.back(), values, i) - value) > keepAbove)
            points.push_back ({ positionOf (i), value, 0.0f });
    }

    points.push_back ({ 1.0f, values.back(), 0.0f });
    return points;
}
