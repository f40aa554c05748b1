// The bar position that skips whole scope columns must land exactly where adding the increment
// once per sample lands, column by column, whatever the phase and the increment.
#include "processor/engine/BarPhase.h"
#include "tests/support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
/** Adding the increment once per sample, the way the straightforward engine does. */
struct SampleBySample
{
    // phase is the position in the bar and is expected in [0, 1); step is added once per sample.
    double phase, step;

    // Maps a phase onto 4096 columns. NaN and negative values go to column 0, and anything from
    // 4095/4096 upward clamps to 4095, for example 0.5 gives 2048 and 1.0 gives 4095.
    static int columnOf (double p)
    {
        const double position = p * 4096.0;

        if (std::isnan (position) || position < 0.0)
            return 0;

        return position >= 4095.0 ? 4095 : (int) position;
    }

    // Always adds at least one step, wraps by subtracting 1 once, and stops when the column
    // changes or limit samples have passed; it returns the sample count. With a zero, NaN or
    // sub-rounding step the column never changes, so the count is limit.
    int advanceThroughColumn (int limit)
    {
        const int current = columnOf (phase);
        int moved = 0;

        do
        {
            phase += step;

            if (phase >= 1.0)
                phase -= 1.0;

            ++moved;
        } while (moved < limit && columnOf (phase) == current);

        return moved;
    }
};

bool sameBits (double a, double b)
{
    // Compares bit patterns, so the two results must match exactly: equal NaNs pass, and 0 against
    // -0 fails.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

/** Runs both over many columns with varying limits; reports the first difference. */
::testing::AssertionResult agreeOverManyColumns (double start, double step, int columns = 3000)
{
    BarPhase skipping (start, step);
    SampleBySample plain{ start, step };

    for (int i = 0; i < columns; ++i)
    {
        // (i * 37) % 200 makes limit step through 1 to 200 in a scattered order, so short limits
        // that cut a column short are exercised along with long ones.
        const int limit = 1 + (i * 37) % 200;
        const int column = skipping.column();
        const int expectedColumn = SampleBySample::columnOf (plain.phase);
        const int moved = skipping.advanceThroughColumn (limit);
        const int expectedMoved = plain.advanceThroughColumn (limit);

        // column is read before the advance; moved and phase are compared after it.
        if (column != expectedColumn || moved != expectedMoved || !sameBits (skipping.get(), plain.phase))
            return ::testing::AssertionFailure()
                   << "run " << i << ": column " << column << " vs " << expectedColumn << ", moved " << moved << " vs "
                   << expectedMoved << ", phase " << skipping.get() << " vs " << plain.phase;
    }

    return ::testing::AssertionSuccess();
}

struct PhaseCase
{
    const char* name;
    double start, step;
};

class BarPhaseCases : public ::testing::TestWithParam<PhaseCase>
{
};
} // namespace

TEST_P (BarPhaseCases, SkipsColumnsExactlyAsSampleBySampleAdditions)
{
    EXPECT_TRUE (agreeOverManyColumns (GetParam().start, GetParam().step));
}

INSTANTIATE_TEST_SUITE_P (
    Steps, BarPhaseCases,
    ::testing::Values (
        PhaseCase{ "FourQuarterBarAt120BpmAnd48kHz", 0.0, 2.0 / 48000.0 / 4.0 },
        PhaseCase{ "SevenEighthsAt97BpmAnd44100Hz", 0.3, 97.0 / 60.0 / 44100.0 / 3.5 },
        PhaseCase{ "ShortBarAt240BpmAnd8kHz", 0.99, 4.0 / 8000.0 / 0.25 },
        PhaseCase{ "StepWiderThanAColumn", 0.1, 0.3 },
        PhaseCase{ "StepOfExactlyOneColumn", 0.0, 1.0 / 4096.0 },
        // 1.5 units of the binade [0.5, 1): each addition rounds to even, which depends on
        // the phase.
        PhaseCase{ "StepHalfwayBetweenUnitsAboveOneHalf", 0.5 + 0x1p-40, 1.5 * 0x1p-53 },
        PhaseCase{ "StepJustAboveHalfAUnit", 0.75, 0.5000001 * 0x1p-53 },
        PhaseCase{ "StepBelowHalfAUnitNeverMoves", 0.6, 0.4 * 0x1p-53 },
        PhaseCase{ "TinyStepInColumnZero", 0x1p-30, 0x1p-40 },
        PhaseCase{ "NearTheEndOfTheBar", 1.0 - 0x1p-30, 1.0e-5 },
        PhaseCase{ "NegativeStep", 0.5, -1.0e-5 },
        PhaseCase{ "NoStep", 0.25, 0.0 },
        PhaseCase{ "PhaseNotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0e-5 },
        PhaseCase{ "StepNotANumber", 0.4, std::numeric_limits<double>::quiet_NaN() },
        PhaseCase{ "InfiniteStep", 0.4, std::numeric_limits<double>::infinity() }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (BarPhase, RandomPhasesAndStepsAgreeWithSampleBySampleAdditions)
{
    std::mt19937 random (testSeed());
    // Steps are 2^-60 to 2^-2, drawn evenly in the exponent so tiny and coarse steps are equally
    // likely.
    std::uniform_real_distribution<double> unit (0.0, 1.0), logStep (-60.0, -2.0);

    for (int trial = 0; trial < 300; ++trial)
    {
        const double start = unit (random);
        const double step = std::exp2 (logStep (random));
        ASSERT_TRUE (agreeOverManyColumns (start, step, 400)) << "start " << start << " step " << step;
    }
}
