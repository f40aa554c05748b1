#include "CurveTestSupport.h"

#include "processor/curves/CurveFromTransfer.h"

#include <gtest/gtest.h>

namespace
{
float at (int n)
{
    return (float) n / 127.0f;
}

TEST (ThinTransferValues, StraightRampKeepsOnlyItsEnds)
{
    TransferValues ramp{};

    for (int n = 0; n < numTransferValues; ++n)
        ramp[(size_t) n] = at (n);

    EXPECT_EQ (thinTransferValues (ramp), (Curve{ { 0, 0, 0 }, { 1, 1, 0 } }));
}

TEST (ThinTransferValues, SpikeKeepsItsCorners)
{
    TransferValues spike{};
    spike[64] = 1.0f;

    const Curve expected{ { 0, 0, 0 }, { at (63), 0, 0 }, { at (64), 1, 0 }, { at (65), 0, 0 }, { 1, 0, 0 } };
    EXPECT_EQ (thinTransferValues (spike), expected);
}

// Flat at 0.5 with two values nudged: 0.0039 stays under the tolerance and is dropped;
// 0.0045 is kept, and so is the value before it, which lies off the line aimed at it.
TEST (ThinTransferValues, KeepsOnlyValuesBeyondTheTolerance)
{
    TransferValues values{};
    values.fill (0.5f);
    values[40] = 0.5f + 0.0039f;
    values[80] = 0.5f - 0.0045f;

    const Curve expected{ { 0, 0.5f, 0 }, { at (79), 0.5f, 0 }, { at (80), 0.5f - 0.0045f, 0 }, { 1, 0.5f, 0 } };
    EXPECT_EQ (thinTransferValues (values), expected);
}
} // namespace
