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
                          ::testing::Values (AmountCase{ 0.0f, 0.1f }, AmountCase{ -10.0f, 0.35f }, AmountCase{ -20.0f, 0.6f },
                                             AmountCase{ -30.0f, 0.6f }, AmountCase{ -80.0f, 0.6f }));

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

// While a glitch runs, its band of rows is thrown far to the right and sparkles surround it.
TEST_F (ShowingScope, AGlitchThrowsItsRowsAsideAndSparkles)
{
    scopePatterns::clearLanes (rig.scope());
    rig.scope().gainReductionDb = -40.0f;

    for (int ticks = 0; ticks < 5000 && !(rig.screen->getGlitch() > 0.45f && rig.screen->getGlitch() < 0.55f); ++ticks)
        tick();

    ASSERT_GT (rig.screen->getGlitch(), 0.45f);
    const auto frame = render (*rig.screen, 1.0f);
    writePng (frame, "scope_glitch");

    // Left of the thrown rows lies the screen's dark fill instead of the lane picture's blue.
    const float bandY = 8.0f + rig.screen->getGlitch() * 170.0f;
    const auto dark = [&] (float y)
    {
        int count = 0;
        for (int x = 10; x < 20; ++x)
            count += frame.getPixelAt (x, (int) y).getBlue() < 0x14 ? 1 : 0;
        return count;
    };
    EXPECT_GE (dark (bandY), 8);
    EXPECT_EQ (dark (bandY + 30.0f), 0);

    // Sparkles: bright specks around the band, none far from it.
    const auto bright = [&] (float from, float to)
    {
        int count = 0;
        for (int y = (int) from; y < (int) to; ++y)
            for (int x = 300; x < 800; ++x)
                count += frame.getPixelAt (x, y).getBrightness() > 0.45f ? 1 : 0;
        return count;
    };
    EXPECT_GT (bright (bandY - 9.0f, bandY + 9.0f), 20);
    EXPECT_EQ (bright (bandY + 30.0f, bandY + 45.0f), 0);
}
