/*
 * Tests qclap::fitToLimits and qclap::toFraction. fitToLimits finds the largest size within the
 * wanted one that respects the minimum, the maximum and, when the aspect is non-zero, the aspect
 * ratio. toFraction turns an aspect into whole width and height numbers for the host.
 */
#include "plugin/clap/EditorSizing.h"

#include <gtest/gtest.h>

#include <numbers>

namespace wrapper_test
{
namespace
{
// The product editor's limits: 744 to 2170 wide, 491 to 1432 high, at 1240 : 818.
const qclap::EditorSizeLimits editorLimits{ 744, 491, 2170, 1432, 1240.0 / 818.0 };
} // namespace

struct FitCase
{
    int wantedWidth, wantedHeight, width, height;
};

class FitToLimits : public ::testing::TestWithParam<FitCase>
{
};

TEST_P (FitToLimits, LargestAllowedSizeInsideTheWantedOne)
{
    const auto& c = GetParam();
    const auto fitted = qclap::fitToLimits ({ c.wantedWidth, c.wantedHeight }, editorLimits);
    EXPECT_EQ (fitted.width, c.width);
    EXPECT_EQ (fitted.height, c.height);
}

// Height follows width at 818/1240, rounded. Wanted 1000×1000 gives 1000×660 (659.7 rounded).
// Wanted 2000×500 is limited by height, giving 758×500 (757.9). Sizes under the minimum rise to
// 744×491, and sizes over the maximum fall to 2170×1432.
INSTANTIATE_TEST_SUITE_P (EditorLimits, FitToLimits,
                          ::testing::Values (FitCase{ 1240, 818, 1240, 818 },
                                             FitCase{ 1000, 1000, 1000, 660 },
                                             FitCase{ 2000, 500, 758, 500 },
                                             FitCase{ 1500, 1200, 1500, 990 },
                                             FitCase{ 3000, 3000, 2170, 1432 },
                                             FitCase{ 100, 100, 744, 491 },
                                             FitCase{ 0, 0, 744, 491 }));

TEST (FitToLimitsWithoutAspect, OnlyClampsToTheLimits)
{
    // Aspect 0 keeps no ratio: width 1000 is clamped to 800, and height 50 is raised to 100, each
    // on its own.
    const qclap::EditorSizeLimits free{ 200, 100, 800, 600, 0.0 };
    const auto fitted = qclap::fitToLimits ({ 1000, 50 }, free);
    EXPECT_EQ (fitted.width, 800);
    EXPECT_EQ (fitted.height, 100);
}

struct FractionCase
{
    double aspect;
    uint32_t width, height;
};

class AspectFraction : public ::testing::TestWithParam<FractionCase>
{
};

TEST_P (AspectFraction, SmallestWholeNumbersForTheRatio)
{
    const auto& c = GetParam();
    const auto fraction = qclap::toFraction (c.aspect);
    EXPECT_EQ (fraction.width, c.width);
    EXPECT_EQ (fraction.height, c.height);
}

// 1240/818 reduces to 620/409. Pi gives 355/113. An aspect of zero or below gives 1:1.
INSTANTIATE_TEST_SUITE_P (Ratios, AspectFraction,
                          ::testing::Values (FractionCase{ 1240.0 / 818.0, 620, 409 },
                                             FractionCase{ 4.0 / 3.0, 4, 3 },
                                             FractionCase{ 2.0, 2, 1 },
                                             FractionCase{ 0.5, 1, 2 },
                                             FractionCase{ std::numbers::pi, 355, 113 },
                                             FractionCase{ 0.0, 1, 1 },
                                             FractionCase{ -3.0, 1, 1 }));
} // namespace wrapper_test
