/*
 * Checks the curve text format: appendFixed's fixed-point output, the exact string
 * formatCurveString writes, curveStateKey names, and how parseCurveString reads loose or broken
 * text. Records end at ';' and hold x, y and an optional bend separated by ','. A record that
 * cannot be read is dropped, fewer than two points give default duck curve A, and a random round
 * trip checks the written precision.
 */
#include "CurveTestSupport.h"

#include "processor/curves/CurveSanitising.h"
#include "processor/curves/CurveText.h"
#include "processor/curves/DefaultCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
//==============================================================================
struct FixedCase
{
    const char* name;
    float value;
    int decimals;
    const char* expected;
};

void PrintTo (const FixedCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppendFixed : public ::testing::TestWithParam<FixedCase>
{
};

TEST_P (AppendFixed, WritesTheFixedForm)
{
    std::string text = "k=";
    // The "k=" prefix checks that the number is appended to the existing text rather than
    // replacing it.
    appendFixed (text, GetParam().value, GetParam().decimals);
    EXPECT_EQ (text, std::string ("k=") + GetParam().expected);
}

// Halves round away from zero (−0.00025 gives −0.0003), and a result that rounds to zero loses its
// minus sign. NaN and infinities write zero, and large values are written in full, 1e30f as its
// exact decimal value.
INSTANTIATE_TEST_SUITE_P (
    Cases, AppendFixed,
    ::testing::Values (
        FixedCase{ "half", 0.5f, 5, "0.50000" },
        FixedCase{ "roundsUp", 0.123456f, 5, "0.12346" },
        FixedCase{ "negative", -0.6f, 4, "-0.6000" },
        FixedCase{ "negativeRoundingToZeroHasNoSign", -0.000004f, 5, "0.00000" },
        FixedCase{ "negativeZero", -0.0f, 5, "0.00000" },
        FixedCase{ "notANumber", std::numeric_limits<float>::quiet_NaN(), 5, "0.00000" },
        FixedCase{ "infinity", -std::numeric_limits<float>::infinity(), 4, "0.0000" },
        FixedCase{ "one", 1.0f, 5, "1.00000" },
        FixedCase{ "smallFractionKeepsLeadingZeros", 0.00012f, 5, "0.00012" },
        FixedCase{ "integerPart", 12.5f, 4, "12.5000" },
        FixedCase{ "halfAwayFromZero", -0.00025f, 4, "-0.0003" },
        FixedCase{ "largeWithoutExponent", 1.0e30f, 5, "1000000015047466219876688855040.00000" }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (CurveText, DefaultCurveIsWrittenByteForByte)
{
    // x and y carry five decimals and bend four, and every record ends with ';', including the
    // last.
    EXPECT_EQ (formatCurveString (makeDefaultDuckCurveA()),
               "0.00000,0.00000,0.0000;0.50000,1.00000,0.6000;1.00000,1.00000,0.0000;");
}

TEST (CurveText, KeyNamesIndexAndSlot)
{
    EXPECT_EQ (curveStateKey (0, 0), "b0s0");
    EXPECT_EQ (curveStateKey (7, 1), "b7s1");
}

//==============================================================================
struct ParseCase
{
    const char* name;
    std::string text;
    Curve expected;
};

void PrintTo (const ParseCase& c, std::ostream* os)
{
    *os << c.name << " \"" << c.text << "\"";
}

class ParseCurveString : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P (ParseCurveString, ReadsTheExpectedPoints)
{
    EXPECT_EQ (parseCurveString (GetParam().text), GetParam().expected);
}

const Curve duckA = makeDefaultDuckCurveA();
const Curve diagonal{ { 0, 0, 0 }, { 1, 1, 0 } };
Curve withMiddle (float x, float y, float bend = 0)
{
    return { { 0, 0, 0 }, { x, y, bend }, { 1, 1, 0 } };
}

// A number is an optional sign, digits and an optional fraction; reading stops at a second '.' or
// at an 'e', and the rest of the field is ignored. A sign with no digits, letters, or an empty x
// or y drop the record, while an empty bend reads as 0. Points are then clamped and sorted, so
// "5." reads as 1.
INSTANTIATE_TEST_SUITE_P (
    Cases, ParseCurveString,
    ::testing::Values (
        ParseCase{ "shortForm", "0,0,0;0.5,1,0.6;1,1,0;", duckA },
        ParseCase{ "writtenForm", "0.00000,0.00000,0.0000;0.50000,1.00000,0.6000;1.00000,1.00000,0.0000;", duckA },
        ParseCase{ "singlePointGivesDefault", " 0.25 , 0.5", duckA },
        ParseCase{ "blanksAndNoFinalSemicolon", "0,0; 0.25 , 0.5;1,1", withMiddle (0.25f, 0.5f) },
        ParseCase{ "missingBendIsZero", "0,1;1,0;", { { 0, 1, 0 }, { 1, 0, 0 } } },
        ParseCase{ "fourthFieldIgnored", "0,1,0,9;1,0;", { { 0, 1, 0 }, { 1, 0, 0 } } },
        ParseCase{ "emptyBendField", "0,0;0.5,0.5,;1,1", withMiddle (0.5f, 0.5f) },
        ParseCase{ "fractionsWithoutIntegerPart", "0,0;.5,.25,-.5;1,1;", withMiddle (0.5f, 0.25f, -0.5f) },
        ParseCase{ "explicitPlus", "0,0;+0.5,0.5,+0.25;1,1", withMiddle (0.5f, 0.5f, 0.25f) },
        ParseCase{ "trailingPointReadsInteger", "0,0;0.5,5.;1,1", withMiddle (0.5f, 1.0f) },
        ParseCase{ "secondPointEndsNumber", "0,0;0.5,0.2.3;1,1", withMiddle (0.5f, 0.2f) },
        ParseCase{ "exponentIgnored", "0,0;0.5,0.1e5;1,1", withMiddle (0.5f, 0.1f) },
        ParseCase{ "blankAfterSignDropsRecord", "0,0;0.5,- 5;1,1", diagonal },
        ParseCase{ "lettersDropRecord", "0,0;0.5,abc;1,1", diagonal },
        ParseCase{ "lonelySignDropsRecord", "0,0;0.5,-;1,1", diagonal },
        ParseCase{ "emptyFieldEndsRecord", "0,0;0.5,,0.3;1,1", diagonal },
        ParseCase{ "recordStartingEmptyIsSkipped", "0,0;,1,1;1,1", diagonal },
        ParseCase{ "onlyBlanksGiveDefault", "     ", duckA },
        ParseCase{ "garbageGivesDefault", "x", duckA },
        ParseCase{ "emptyGivesDefault", "", duckA },
        ParseCase{ "clampedAndSorted", "0.6,1.7;-0.2,0.5;1,0.3", { { 0, 0.5f, 0 }, { 0.6f, 1, 0 }, { 1, 0.3f, 0 } } },
        ParseCase{ "hugeNumbersSaturate", "0," + std::string (400, '9') + ";1,-" + std::string (400, '9') + ",1e308", { { 0, 1, 0 }, { 1, 0, 1 } } }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (CurveText, WrittenCurvesReadBackToTheWrittenPrecision)
{
    std::mt19937 rng (testSeed());
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_real_distribution<float> bend (-1.0f, 1.0f);
    std::uniform_int_distribution<int> size (2, 12);

    for (int round = 0; round < 500; ++round)
    {
        Curve points ((size_t) size (rng));

        for (auto& p : points)
            p = { unit (rng), unit (rng), bend (rng) };

        const auto curve = sanitiseCurve (points);
        const auto read = parseCurveString (formatCurveString (curve));

        ASSERT_EQ (read.size(), curve.size());

        for (size_t i = 0; i < curve.size(); ++i)
        {
            // Tolerances are just over half the last written place: 1e−5 for x and y with five
            // decimals, and 1e−4 for bend with four.
            EXPECT_NEAR (read[i].x, curve[i].x, 5.1e-6f);
            EXPECT_NEAR (read[i].y, curve[i].y, 5.1e-6f);
            EXPECT_NEAR (read[i].bend, curve[i].bend, 5.1e-5f);
        }

        // Writing what was read gives the same text, so one round trip reaches a fixed point.
        EXPECT_EQ (formatCurveString (read), formatCurveString (curve));
    }
}
} // namespace
