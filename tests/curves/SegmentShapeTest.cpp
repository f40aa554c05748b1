/*
 * Checks segmentShape (start y, end y, bend, t). Bend 0 is straight, positive bends cover most of
 * the way early and negative ones late, the ends are met at t = 0 and 1, and a falling segment
 * with the same bend mirrors a rising one.
 */
#include "processor/curves/SegmentShape.h"

#include <gtest/gtest.h>

namespace
{
struct ShapeCase
{
    const char* name;
    float bend;
    float t;
    float expected;
    float tolerance;
};

void PrintTo (const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SegmentShape : public ::testing::TestWithParam<ShapeCase>
{
};

// Rising from 0 to 1, so the value is the fraction of the way covered.
TEST_P (SegmentShape, CoversTheExpectedFractionOfTheWay)
{
    const auto& c = GetParam();
    EXPECT_NEAR (segmentShape (0.0f, 1.0f, c.bend, c.t), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, SegmentShape,
    ::testing::Values (
        ShapeCase{ "straightHalfway", 0.0f, 0.5f, 0.5f, 0 },
        ShapeCase{ "fastRecoveryQuarter", 0.6f, 0.25f, 0.70f, 0.01f },
        ShapeCase{ "fullBendHalfway", 1.0f, 0.5f, 0.98f, 0.005f },
        ShapeCase{ "fullNegativeBendHalfway", -1.0f, 0.5f, 0.02f, 0.005f },
        ShapeCase{ "bentStart", 0.8f, 0.0f, 0.0f, 0 },
        ShapeCase{ "bentEnd", -0.8f, 1.0f, 1.0f, 1e-6f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (SegmentShape, FallingSegmentIsTheMirrorOfTheRisingOne)
{
    for (float t = 0.0f; t <= 1.0f; t += 0.0625f)
    {
        const auto rising = segmentShape (0.2f, 0.9f, 0.6f, t);
        const auto falling = segmentShape (0.8f, 0.1f, 0.6f, t);
        // Falling from 0.8 to 0.1 equals 1 minus rising from 0.2 to 0.9, so both cover the same
        // fraction of their way at each t for a given bend.
        EXPECT_NEAR (falling, 1.0f - rising, 1e-6f) << "t " << t;
    }
}
} // namespace
