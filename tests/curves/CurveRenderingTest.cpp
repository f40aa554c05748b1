/*
 * Checks how renderCurveTable turns a point list into a table where entry j holds the curve at x =
 * j / 1023. It covers exact values at chosen entries, steps where two points share an x, the bend
 * threshold for the straight form, short lists, counts of one or less, and agreement with
 * segmentShape on every segment.
 */
#include "CurveTestSupport.h"

#include "processor/curves/CurveRendering.h"
#include "processor/curves/CurveTable.h"
#include "processor/curves/DefaultCurves.h"
#include "processor/curves/SegmentShape.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using Table = std::array<float, CurveTable::size>;

Table render (const Curve& points)
{
    // -99 lies outside any curve value, so an entry the renderer leaves unwritten fails its check
    // instead of passing by chance.
    Table table{};
    table.fill (-99.0f);
    renderCurveTable (points, table.data(), (int) table.size());
    return table;
}

struct EntryCase
{
    const char* name;
    Curve curve;
    int entry;
    float expected;
    float tolerance; // 0 = exact
};

void PrintTo (const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderedEntry : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P (RenderedEntry, HasTheCurveValue)
{
    const auto& c = GetParam();
    const auto table = render (c.curve);

    if (c.tolerance == 0.0f)
        EXPECT_EQ (table[(size_t) c.entry], c.expected);
    else
        EXPECT_NEAR (table[(size_t) c.entry], c.expected, c.tolerance);
}

// Both middle points sit at x = 0.5. Entry 511 (x ≈ 0.4995) lies on the first segment, 0.4995 ×
// 0.4 ≈ 0.1998; entry 512 (x ≈ 0.5005) lies on the last, 0.8 + 0.0005 / 0.5 × 0.2 ≈ 0.8002.
const Curve interiorStep{ { 0, 0, 0 }, { 0.5f, 0.2f, 0 }, { 0.5f, 0.8f, 0 }, { 1, 1, 0 } };

INSTANTIATE_TEST_SUITE_P (
    Cases, RenderedEntry,
    ::testing::Values (
        EntryCase{ "duckStart", makeDefaultDuckCurveA(), 0, 0.0f, 0 },
        EntryCase{ "duckEighth", makeDefaultDuckCurveA(), 128, 0.7050f, 1e-4f },
        EntryCase{ "duckQuarter", makeDefaultDuckCurveA(), 256, 0.9170f, 1e-4f },
        EntryCase{ "duckHalf", makeDefaultDuckCurveA(), 512, 1.0f, 0 },
        EntryCase{ "duckEnd", makeDefaultDuckCurveA(), 1023, 1.0f, 0 },
        EntryCase{ "ringStart", makeDefaultRingCurve(), 0, 1.0f, 0 },
        EntryCase{ "ringEighth", makeDefaultRingCurve(), 128, 0.2950f, 1e-4f },
        EntryCase{ "ringQuarter", makeDefaultRingCurve(), 256, 0.0830f, 1e-4f },
        EntryCase{ "ringHalf", makeDefaultRingCurve(), 512, 0.0f, 0 },
        EntryCase{ "stepAtStartTakesSecondPoint", { { 0, 0.2f, 0 }, { 0, 0.9f, 0 }, { 1, 0.9f, 0 } }, 0, 0.9f, 0 },
        EntryCase{ "beforeInteriorStep", interiorStep, 511, 0.1998f, 1e-4f },
        EntryCase{ "afterInteriorStep", interiorStep, 512, 0.8002f, 1e-4f },
        EntryCase{ "endTakesFirstPointAtOne", { { 0, 0, 0 }, { 1, 0.4f, 0 }, { 1, 0.9f, 0 } }, 1023, 0.4f, 0 },
        EntryCase{ "bendJustBelowThresholdIsStraight", { { 0, 0, 0 }, { 1, 1, 0.00099f } }, 300, 300.0f / 1023.0f, 0 },
        EntryCase{ "negativeBendJustBelowThresholdIsStraight", { { 0, 0, 0 }, { 1, 1, -0.00099f } }, 700, 700.0f / 1023.0f, 0 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// Entry 512 is past x = 0.5, where both default curves hold one y to the end, so every entry from
// there on must equal it exactly.
TEST (RenderCurveTable, DefaultCurvesAreExactlyFlatFromHalfway)
{
    const auto duck = render (makeDefaultDuckCurveA());
    const auto ring = render (makeDefaultRingCurve());

    for (size_t j = 512; j < CurveTable::size; ++j)
    {
        ASSERT_EQ (duck[j], 1.0f) << "entry " << j;
        ASSERT_EQ (ring[j], 0.0f) << "entry " << j;
    }
}

TEST (RenderCurveTable, BendAtThresholdUsesTheExponentialForm)
{
    const auto straight = render ({ { 0, 0, 0 }, { 1, 1, 0 } });
    const auto bent = render ({ { 0, 0, 0 }, { 1, 1, 0.001f } });

    const auto t = 512.0f / 1023.0f;
    // With bend 0.001 the expected value is (e^(−0.008 t) − 1) / (e^(−0.008) − 1). It stands more
    // than 5e-4 above the straight line, so the exponential branch is already taken at the
    // threshold.
    const auto expected = (std::exp (-0.008f * t) - 1.0f) / (std::exp (-0.008f) - 1.0f);
    EXPECT_NEAR (bent[512], expected, 1e-6f);
    EXPECT_GT (bent[512] - straight[512], 5e-4f);
}

TEST (RenderCurveTable, FewerThanTwoPointsGiveTheLastY)
{
    for (const auto v : render ({ { 0.3f, 0.65f, 0.2f } }))
        ASSERT_EQ (v, 0.65f);
}

// A count of 1 writes only out[0], set to the last point's y (1.0 for duck curve B, 0.3 for the
// ramp), and out[1] stays untouched.
TEST (RenderCurveTable, SingleEntryHoldsTheLastY)
{
    float out[2] = { -1.0f, -1.0f };
    renderCurveTable (makeDefaultDuckCurveB(), out, 1);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[1], -1.0f);

    renderCurveTable ({ { 0, 0.1f, 0 }, { 1, 0.3f, 0 } }, out, 1);
    EXPECT_EQ (out[0], 0.3f);
}

TEST (RenderCurveTable, NonPositiveCountWritesNothing)
{
    float out[1] = { -1.0f };
    renderCurveTable (makeDefaultDuckCurveA(), out, 0);
    renderCurveTable (makeDefaultDuckCurveA(), out, -5);
    EXPECT_EQ (out[0], -1.0f);
}

TEST (RenderCurveTable, FollowsTheSegmentShapeOfEachSegment)
{
    const Curve curve{ { 0, 0.8f, 0 }, { 0.25f, 0.1f, -0.7f }, { 0.75f, 0.6f, 0.45f }, { 1, 0.3f, 0 } };
    const auto table = render (curve);

    for (int j = 0; j < CurveTable::size; ++j)
    {
        const auto x = (float) j / 1023.0f;
        // The points at x = 0.25 and 0.75 split the table into three segments. t is the fraction
        // of the way through the segment, and the bend comes from the segment's end point b.
        const auto k = x <= 0.25f ? 1 : (x <= 0.75f ? 2 : 3);
        const auto& a = curve[(size_t) k - 1];
        const auto& b = curve[(size_t) k];
        const auto expected = segmentShape (a.y, b.y, b.bend, (x - a.x) / (b.x - a.x));
        ASSERT_NEAR (table[(size_t) j], expected, 1e-6f) << "entry " << j;
    }
}
} // namespace
