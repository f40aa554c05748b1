// How milliseconds of shift map to the 4096 columns of one bar.
#include "ScopeTestSupport.h"

#include "editor/BarTiming.h"

#include <limits>

using namespace scopetest;

namespace
{
// barLengthQuarters is the bar length in quarter notes; expectedBarMs is the length of the whole
// bar.
struct TempoCase
{
    double bpm;
    double barLengthQuarters;
    double expectedBarMs;
};

class BarLength : public ::testing::TestWithParam<TempoCase>
{
};

struct ShiftCase
{
    const char* name;
    double shiftInColumns;
    float expectedColumns;
};

class ShiftInColumns : public ::testing::TestWithParam<ShiftCase>
{
};
} // namespace

TEST_P (BarLength, FollowsTempoAndBarLength)
{
    const auto& c = GetParam();
    const auto timing = BarTiming::fromTempo (c.bpm, c.barLengthQuarters);

    EXPECT_NEAR (timing.barMs(), c.expectedBarMs, 1.0e-9);
    // A bar spans 4096 columns, so each column is barMs / 4096.
    EXPECT_NEAR (timing.msPerColumn, c.expectedBarMs / 4096.0, 1.0e-12);
}

// 120 bpm over 4 quarters gives 4 × 500 = 2000 ms, and 90 bpm over 3 quarters gives 3 × 666.67 =
// 2000 ms. A tempo of zero, NaN or below 1 is taken as 1 bpm, giving 4 × 60000 = 240000 ms.
INSTANTIATE_TEST_SUITE_P (Tempi, BarLength,
                          ::testing::Values (TempoCase{ 120.0, 4.0, 2000.0 }, TempoCase{ 90.0, 3.0, 2000.0 },
                                             TempoCase{ 174.0, 3.5, 3.5 * 60000.0 / 174.0 },
                                             TempoCase{ 0.5, 4.0, 240000.0 }, // below 1 bpm counts as 1
                                             TempoCase{ 0.0, 4.0, 240000.0 }, // a host that gives no tempo
                                             TempoCase{ std::numeric_limits<double>::quiet_NaN(), 4.0, 240000.0 },
                                             TempoCase{ 120.0, 0.25, 125.0 }));

// At 120 bpm over 4 quarters a column is 2000 / 4096 ms, so each case converts columns to ms and
// back.
TEST_P (ShiftInColumns, LessThanHalfAColumnFromTheBarStartIsNoShift)
{
    const auto timing = BarTiming::fromTempo (120.0, 4.0);
    const double shiftMs = GetParam().shiftInColumns * timing.msPerColumn;

    EXPECT_FLOAT_EQ (timing.shiftColumns (shiftMs), GetParam().expectedColumns);
}

INSTANTIATE_TEST_SUITE_P (Columns, ShiftInColumns,
                          ::testing::Values (ShiftCase{ "none", 0.0, 0.0f }, ShiftCase{ "belowHalf", 0.49, 0.0f },
                                             ShiftCase{ "half", 0.5, 0.5f }, ShiftCase{ "quarterBar", 1024.0, 1024.0f },
                                             ShiftCase{ "nearBarEnd", 4095.4, 4095.4f },
                                             ShiftCase{ "withinHalfOfBarEnd", 4095.6, 0.0f },
                                             ShiftCase{ "negative", -1024.0, 3072.0f },
                                             ShiftCase{ "negativeBelowHalf", -0.3, 0.0f },
                                             ShiftCase{ "twoAndAHalfBars", 2.5 * 4096.0, 2048.0f }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

// The scope reads tempo and bar length afresh: after a tempo change the same shift in ms is
// another position in the bar.
TEST (ScopeBarTiming, FollowsTheTempoTheEngineStored)
{
    ScopeRig rig;
    scopePatterns::setTransport (rig.scope(), { true, 0.0, 0.0, 4.0, 4, 120.0 });
    rig.screen->setShiftMs (500.0);
    // 500 ms in a 2000 ms bar is a quarter of 4096 columns, 1024.
    EXPECT_FLOAT_EQ (rig.screen->viewStartColumn(), 1024.0f);

    scopePatterns::setTransport (rig.scope(), { true, 0.0, 0.0, 3.0, 4, 90.0 });
    EXPECT_NEAR (rig.screen->msPerColumn(), 2000.0 / 4096.0, 1.0e-12);
    // The 90 bpm, three-quarter bar also lasts 2000 ms, so the same 500 ms still lands at 1024.
    EXPECT_FLOAT_EQ (rig.screen->viewStartColumn(), 1024.0f);

    scopePatterns::setTransport (rig.scope(), { false, 0.0, 0.0, 4.0, 4, 60.0 });
    // At 60 bpm over 4 quarters the bar is 4000 ms, so 500 ms is 512 columns; the shift itself
    // stays stored in ms.
    EXPECT_FLOAT_EQ (rig.screen->viewStartColumn(), 512.0f);
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 500.0);
}
