// The scope's 30 Hz animation: the flash after a hit, the strength of the tape effects and the
// travelling glitch band.
#include "ScopeTestSupport.h"

using namespace scopetest;

namespace
{
constexpr float flashStart = 0.80517805f;

class ShowingScope : public ScopeOnScreen
{
protected:
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            rig.screen->timerCallback();
    }
};

struct AmountCase
{
    float gainReductionDb;
    float expectedAmount;
};

class AmountFromGainReduction : public ShowingScope,
                                public ::testing::WithParamInterface<AmountCase>
{
};
} // namespace

TEST_F (ShowingScope, TheFirstTickFlashesWhenHitsCameBeforeTheScopeOpened)
{
    rig.scope().triggerCount = 3;
    tick();
    EXPECT_FLOAT_EQ (rig.screen->getFlash(), flashStart);

    tick (2);
    EXPECT_FLOAT_EQ (rig.screen->getFlash(), flashStart * flashStart * flashStart);

    rig.scope().triggerCount = 4;
    tick();
    EXPECT_FLOAT_EQ (rig.screen->getFlash(), flashStart);
}

TEST_F (ShowingScope, WithoutHitsTheLineDoesNotFlash)
{
    tick (5);
    EXPECT_FLOAT_EQ (rig.screen->getFlash(), 0.0f);
    EXPECT_NEAR (rig.screen->getAnimationTime(), 5.0f / 30.0f, 1.0e-6f);
}

TEST_P (AmountFromGainReduction, GrowsWithTheDucking)
{
    rig.scope().gainReductionDb = GetParam().gainReductionDb;
    tick();
    EXPECT_FLOAT_EQ (rig.screen->getAmount(), GetParam().expectedAmount);
}

INSTANTIATE_TEST_SUITE_P (Reductions, AmountFromGainReduction,
                          ::testing::Values (AmountCase { 0.0f, 0.1f }, AmountCase { -10.0f, 0.35f }, AmountCase { -20.0f, 0.6f },
                                             AmountCase { -30.0f, 0.6f }, AmountCase { -80.0f, 0.6f }));

// At the strongest ducking a glitch starts about once every 75 ticks; once started it travels
// from below the bottom edge (1.1) to above the top edge (-0.1) in 46 ticks, the starting one
// included, without stopping when it passes the top edge.
TEST_F (ShowingScope, AGlitchLastsFortySixTicks)
{
    rig.scope().gainReductionDb = -40.0f;
    int ticks = 0;

    while (rig.screen->getGlitch() < 0.0f && ticks < 5000)
    {
        tick();
        ++ticks;
    }

    ASSERT_GE (rig.screen->getGlitch(), 0.0f) << "no glitch in " << ticks << " ticks";
    EXPECT_FLOAT_EQ (rig.screen->getGlitch(), 1.1f - 0.026666667f);

    int lifetime = 1;

    while (rig.screen->getGlitch() != -1.0f && lifetime < 100)
    {
        const float before = rig.screen->getGlitch();
        tick();
        ++lifetime;

        if (rig.screen->getGlitch() != -1.0f)
            EXPECT_FLOAT_EQ (rig.screen->getGlitch(), before - 0.026666667f);
    }

    EXPECT_EQ (lifetime, 46);
    EXPECT_FLOAT_EQ (rig.screen->getGlitch(), -1.0f);
}

TEST (ScopeTimer, AHiddenScopeStandsStill)
{
    ScopeRig rig;
    rig.scope().triggerCount = 3;
    rig.scope().gainReductionDb = -20.0f;

    for (int i = 0; i < 200; ++i)
        rig.screen->timerCallback();

    EXPECT_FLOAT_EQ (rig.screen->getAnimationTime(), 0.0f);
    EXPECT_FLOAT_EQ (rig.screen->getFlash(), 0.0f);
    EXPECT_FLOAT_EQ (rig.screen->getAmount(), 0.15f);
    EXPECT_FLOAT_EQ (rig.screen->getGlitch(), -1.0f);
}
