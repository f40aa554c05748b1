/*
 * Checks that sanitiseCurve gives a normal form: at least two points, x and y in [0, 1], bend in
 * [−1, 1], sorted by x with ties in their given order, and the first x at 0 and the last at 1.
 * invertCurve is checked too: it mirrors each y, leaves x and bend with their point, then applies
 * the same rules.
 */
#include "CurveTestSupport.h"

#include "processor/curves/CurveSanitising.h"
#include "processor/curves/DefaultCurves.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct SanitiseCase
{
    const char* name;
    Curve input;
    Curve expected;
};

void PrintTo (const SanitiseCase& c, std::ostream* os)
{
    *os << c.name;
}

class SanitiseCurve : public ::testing::TestWithParam<SanitiseCase>
{
};

TEST_P (SanitiseCurve, GivesTheNormalForm)
{
    EXPECT_EQ (sanitiseCurve (GetParam().input), GetParam().expected);
}

// In clampedSortedAndPinned, clamping gives (0.2, 1, 1) and (0, 0.5, −1), sorting swaps them, and
// pinning moves 0.2 to 1. NaN becomes 0 before sorting, so the point with a NaN x moves to the
// front.
INSTANTIATE_TEST_SUITE_P (
    Cases, SanitiseCurve,
    ::testing::Values (
        SanitiseCase{ "emptyBecomesFlatAtOne", {}, { { 0, 1, 0 }, { 1, 1, 0 } } },
        SanitiseCase{ "singlePointIsDoubled", { { 0.3f, 0.7f, 0.5f } }, { { 0, 0.7f, 0.5f }, { 1, 0.7f, 0.5f } } },
        SanitiseCase{ "clampedSortedAndPinned",
                      { { 0.2f, 1.4f, 2 }, { -0.5f, 0.5f, -3 } },
                      { { 0, 0.5f, -1 }, { 1, 1, 1 } } },
        SanitiseCase{ "equalXKeepsGivenOrder",
                      { { 0.4f, 0.2f, 0 }, { 0.4f, 0.8f, 0 } },
                      { { 0, 0.2f, 0 }, { 1, 0.8f, 0 } } },
        SanitiseCase{ "interiorStepKeepsGivenOrder",
                      { { 1, 1, 0 }, { 0.5f, 0.9f, 0.1f }, { 0, 0, 0 }, { 0.5f, 0.3f, 0.2f } },
                      { { 0, 0, 0 }, { 0.5f, 0.9f, 0.1f }, { 0.5f, 0.3f, 0.2f }, { 1, 1, 0 } } },
        SanitiseCase{ "endsArePinnedWhateverTheirX",
                      { { 0.1f, 0.2f, 0 }, { 0.6f, 0.4f, 0.3f }, { 0.9f, 0.8f, -0.5f } },
                      { { 0, 0.2f, 0 }, { 0.6f, 0.4f, 0.3f }, { 1, 0.8f, -0.5f } } },
        SanitiseCase{ "infinitiesAreClamped",
                      { { -inf, inf, -inf }, { inf, -inf, inf } },
                      { { 0, 1, -1 }, { 1, 0, 1 } } },
        SanitiseCase{ "notANumberBecomesZero",
                      { { 0.5f, 0.5f, 0 }, { nan, 0.2f, nan }, { 1, nan, 0 } },
                      { { 0, 0.2f, 0 }, { 0.5f, 0.5f, 0 }, { 1, 0, 0 } } },
        SanitiseCase{ "defaultCurveIsAlreadyNormal", makeDefaultDuckCurveA(), makeDefaultDuckCurveA() }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// Mirroring maps each y to 1 − y and leaves x alone, so the default duck curve turns into exactly
// the default ring curve.
TEST (InvertCurve, MirrorsDefaultDuckIntoDefaultRing)
{
    const Curve expected{ { 0, 1, 0 }, { 0.5f, 0, 0.6f }, { 1, 0, 0 } };
    EXPECT_EQ (invertCurve (makeDefaultDuckCurveA()), expected);
    EXPECT_EQ (makeDefaultRingCurve(), expected);
}

TEST (InvertCurve, ClampsAfterMirroringAndKeepsBends)
{
    const Curve input{ { 0.7f, 1.2f, -0.4f }, { 0.2f, 0.25f, 0.9f } };
    const auto original = input;

    // After mirroring, the y values are −0.2 and 0.75, and −0.2 clamps to 0. x is unchanged, so
    // sorting puts the 0.2 point first before both ends are pinned.
    const Curve expected{ { 0, 0.75f, 0.9f }, { 1, 0, -0.4f } };
    EXPECT_EQ (invertCurve (input), expected);
    EXPECT_EQ (input, original);
}

// Random lists, some with values far out of range or not finite: the result is always in
// normal form, and the normal form is a fixed point.
TEST (SanitiseCurve, RandomListsReachAStableNormalForm)
{
    // Each field has a 3 in 20 chance of being NaN, +inf or −inf and is otherwise drawn from [−2,
    // 2]. List sizes run from 0 to 9, so empty and single-point lists come up too.
    std::mt19937 rng (testSeed());
    std::uniform_real_distribution<float> value (-2.0f, 2.0f);
    std::uniform_int_distribution<int> size (0, 9);
    std::uniform_int_distribution<int> special (0, 19);

    auto randomField = [&]
    {
        switch (special (rng))
        {
            case 0: return nan;
            case 1: return inf;
            case 2: return -inf;
            default: return value (rng);
        }
    };

    for (int round = 0; round < 2000; ++round)
    {
        Curve points ((size_t) size (rng));

        for (auto& p : points)
            p = { randomField(), randomField(), randomField() };

        const auto result = sanitiseCurve (points);

        ASSERT_GE (result.size(), 2u);
        EXPECT_EQ (result.front().x, 0.0f);
        EXPECT_EQ (result.back().x, 1.0f);

        for (size_t i = 0; i < result.size(); ++i)
        {
            const auto& p = result[i];
            ASSERT_TRUE (p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.bend >= -1 && p.bend <= 1) << p;

            if (i > 0)
                ASSERT_LE (result[i - 1].x, p.x);
        }

        // Sanitising a result again must return it unchanged.
        EXPECT_EQ (sanitiseCurve (result), result);
    }
}
} // namespace
