// What the scope shows in particular settings: the beat grid of the metre, the legend and the
// lanes of the modules that run, the sidechain's enlargement, a single loud column, the
// shifted bar and a shift too small to show.
#include "ScopeProbes.h"
#include "ScopeTestSupport.h"

#include "tests/support/ProcessorTestHelpers.h"
#include "ui/Palette.h"

using namespace scopetest;

namespace
{
const ScopeGeometry geometry{ designWidth, designHeight };

/** A scope with silent lanes, painted at scale 1. */
struct QuietScope
{
    QuietScope() { scopePatterns::clearLanes (rig.scope()); }

    juce::Image paint() { return render (*rig.screen, 1.0f); }

    ScopeRig rig;
};

// The strongest blue near a grid line's place, on two rows below the display's texts.
int gridBlueNear (const juce::Image& frame, float x)
{
    int strongest = 0;

    for (int px = (int) x - 3; px <= (int) x + 3; ++px)
        for (int y : { 171, 172 })
            strongest = juce::jmax (strongest, (int) frame.getPixelAt (px, y).getBlue());

    return strongest;
}

struct GridCase
{
    const char* name;
    bool playing;
    double barLengthQuarters;
    int denominator;
    int divisions, beatEvery; // beatEvery 0: no beat lines
};

class BeatGrid : public ::testing::TestWithParam<GridCase>
{
};
} // namespace

TEST_P (BeatGrid, DividesTheBarAndMarksTheBeats)
{
    const auto& c = GetParam();
    QuietScope quiet;
    scopePatterns::setTransport (quiet.rig.scope(), { c.playing, 1.0, 0.0, c.barLengthQuarters, c.denominator, 120.0 });
    const auto frame = quiet.paint();
    writePng (frame, juce::String ("scope_grid_") + c.name);

    const int background = gridBlueNear (frame, geometry.xOfColumn (4096.0 / c.divisions / 2.0));
    int weakestBeat = 255, strongestOther = 0;

    for (int i = 1; i < c.divisions; ++i)
    {
        const int blue = gridBlueNear (frame, geometry.xOfColumn (4096.0 * i / c.divisions));
        EXPECT_GT (blue, background + 10) << "line " << i;

        if (c.beatEvery > 0 && i % c.beatEvery == 0)
            weakestBeat = juce::jmin (weakestBeat, blue);
        else
            strongestOther = juce::jmax (strongestOther, blue);

        // Nothing between two lines.
        EXPECT_LE (gridBlueNear (frame, geometry.xOfColumn (4096.0 * (i + 0.5) / c.divisions)), background + 4) << "after line " << i;
    }

    if (c.beatEvery > 0)
        EXPECT_GT (weakestBeat, strongestOther + 10);
}

INSTANTIATE_TEST_SUITE_P (Metres, BeatGrid,
                          ::testing::Values (GridCase{ "stopped", false, 4.0, 4, 8, 0 },
                                             GridCase{ "fourFour", true, 4.0, 4, 16, 4 },
                                             GridCase{ "sixEight", true, 3.0, 8, 12, 2 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

namespace
{
struct ModuleCase
{
    const char* name;
    bool duckOn, ringOn;
};

class Modules : public ::testing::TestWithParam<ModuleCase>
{
};

// The centre of a legend swatch in its exact colour on the swatch row; -1 when absent.
float swatchAt (const juce::Image& frame, juce::Colour colour)
{
    return centreOfColourOnRow (frame, 25, colour, 2, 300, 850);
}
} // namespace

// The gain line and the ring area come and go with their modules, and so do their legend
// entries; the legend stays centred, shrinking alike on both sides.
TEST_P (Modules, ShowTheirLanesAndLegendEntries)
{
    const auto& c = GetParam();
    const auto paintWith = [] (bool duck, bool ring)
    {
        QuietScope quiet;
        auto& scope = quiet.rig.scope();

        for (int col = 2048; col < 2560; ++col)
            scope.gainLane[col] = 0.25f;
        for (int col = 3072; col < 3584; ++col)
            scope.ringLane[col] = 1.0f;

        setPlainValue (*quiet.rig.processor, "duckOn", duck ? 1.0f : 0.0f);
        setPlainValue (*quiet.rig.processor, "ringOn", ring ? 1.0f : 0.0f);
        return quiet.paint();
    };

    const auto all = paintWith (true, true);
    const auto frame = paintWith (c.duckOn, c.ringOn);

    EXPECT_EQ (swatchAt (frame, lu::Palette::duck) >= 0.0f, c.duckOn);
    EXPECT_EQ (swatchAt (frame, lu::Palette::time) >= 0.0f, c.ringOn);

    const float gainY = geometry.yOfFraction (0.92f - 0.25f * 0.78f);
    const auto [y, colour] = brightestInColumn (frame, 1.0f, geometry.xOfColumn (2176), gainY - 4.0f, gainY + 4.0f);
    EXPECT_EQ (std::abs (colour.getHue() - lu::Palette::duck.getHue()) < 0.03f && colour.getBrightness() > 0.5f, c.duckOn);

    const float ringY = geometry.yOfFraction (0.92f - 0.4f * 0.78f);
    const auto ringFill = laneBackground (0.92f - 0.4f * 0.78f).overlaidWith (lu::Palette::time.withAlpha (0.2f));
    EXPECT_EQ (closestColourNear (frame, 1.0f, { geometry.xOfColumn (3456), ringY }, ringFill) <= 10, c.ringOn);

    // GAIN and RING are names of four letters in a font of one width for all letters, so either
    // entry takes the room between their two swatches; the legend gives up half of that room on
    // each side for every entry it leaves out.
    const float entryWidth = swatchAt (all, lu::Palette::time) - swatchAt (all, lu::Palette::duck);
    const int entriesLeftOut = (c.duckOn ? 0 : 1) + (c.ringOn ? 0 : 1);
    const float firstShift = swatchAt (frame, lu::Palette::output) - swatchAt (all, lu::Palette::output);
    EXPECT_GT (entryWidth, 40.0f);
    EXPECT_NEAR (firstShift, (float) entriesLeftOut * entryWidth / 2.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (OnAndOff, Modules,
                          ::testing::Values (ModuleCase{ "both", true, true }, ModuleCase{ "duckOnly", true, false },
                                             ModuleCase{ "ringOnly", false, true }, ModuleCase{ "neither", false, false }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

namespace
{
struct ScaleCase
{
    float loudest;
    float expectedScale;
};

class SidechainScale : public ::testing::TestWithParam<ScaleCase>
{
};
} // namespace

TEST_P (SidechainScale, EnlargesAQuietSidechainUpToEightTimes)
{
    QuietScope quiet;
    quiet.rig.scope().sidechainLane[1234] = GetParam().loudest;
    quiet.rig.scope().sidechainLane[99] = GetParam().loudest / 2.0f;
    quiet.paint();

    EXPECT_NEAR (quiet.rig.screen->getSidechainScale(), GetParam().expectedScale, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Levels, SidechainScale,
                          ::testing::Values (ScaleCase{ 0.0f, 1.0f }, ScaleCase{ 0.0001f, 1.0f }, ScaleCase{ 0.25f, 3.8f },
                                             ScaleCase{ 0.05f, 8.0f }, ScaleCase{ 0.0002f, 8.0f }, ScaleCase{ 0.9f, 0.95f / 0.9f },
                                             ScaleCase{ 2.0f, 1.0f }));

// The lane picture has a pixel for every seven or so columns; a single loud column still shows.
TEST (ScopeLook, ASingleLoudColumnIsNotLost)
{
    QuietScope quiet;
    quiet.rig.scope().outputLane[2001] = 1.0f;
    const auto frame = quiet.paint();

    const float y = geometry.yOfFraction (0.56f - 0.5f * 0.36f);
    const float expected = geometry.xOfPixelHolding (2001);
    const auto [x, count] = busiestColumn (frame, 1.0f, expected - 12.0f, expected + 12.0f, y - 2.0f, y + 2.0f,
                                           [] (juce::Colour c)
                                           { return c.getBlue() > 200; });
    EXPECT_NEAR (x, expected, 1.5f);
    EXPECT_GE (count, 2);
}

// Shifted by half a bar: column 2048 is on the left edge, column 2047 on the right edge, and
// the play line in column 100 shows past the bar's end.
TEST (ScopeLook, AShiftedBarWrapsAroundItsStart)
{
    QuietScope quiet;
    auto& rig = quiet.rig;
    scopePatterns::setTransport (rig.scope(), { true, 1.0, 0.0, 4.0, 4, 120.0 });
    rig.scope().hitMarks[2047] = true;
    rig.scope().hitMarks[2048] = true;
    rig.scope().lastColumn = 100;
    rig.screen->setShiftMs (rig.barMs() / 2.0);
    ASSERT_FLOAT_EQ (rig.screen->viewStartColumn(), 2048.0f);

    const auto frame = quiet.paint();
    writePng (frame, "scope_shifted");
    const float top = geometry.yOfFraction (0.14f) + 5.0f, bottom = geometry.yOfFraction (0.92f) - 3.0f;

    const auto [left, leftCount] = busiestColumn (frame, 1.0f, 8.0f, 20.0f, top, bottom, isHitMarkPixel);
    EXPECT_NEAR (left, 9.0f, 1.5f);
    EXPECT_GT (leftCount, 20);

    const auto [right, rightCount] = busiestColumn (frame, 1.0f, 1110.0f, 1124.0f, top, bottom, isHitMarkPixel);
    EXPECT_NEAR (right, 1123.0f, 1.5f);
    EXPECT_GT (rightCount, 20);

    const float play = geometry.xOfColumn (100.0 + 4096.0, 2048.0);
    const auto [x, count] = busiestColumn (frame, 1.0f, play - 6.0f, play + 6.0f, 40.0f, 140.0f,
                                           [] (juce::Colour c)
                                           { return whiteness (c) > 40; });
    EXPECT_NEAR (x, play, 1.5f);
    EXPECT_GT (count, 50);
}

// A shift of less than half a column shows the bar as it is, though the stored shift keeps it
// (and the display names it, once it is more than half a millisecond).
TEST (ScopeLook, AShiftBelowHalfAColumnShowsTheBarUnshifted)
{
    const auto paintShifted = [] (double columns)
    {
        ScopeRig rig;
        scopePatterns::fillBusy (rig.scope(), 21);
        scopePatterns::setTransport (rig.scope(), { true, 1.0, 0.0, 4.0, 4, 120.0 });
        rig.screen->setShiftMs (columns * rig.screen->msPerColumn());
        EXPECT_NEAR ((double) rig.ui().getProperty ("barShiftMs"), columns * rig.screen->msPerColumn(), 1.0e-9);
        return render (*rig.screen, 1.0f);
    };

    const juce::Rectangle<int> aboveTheBottomLine{ 0, 0, designWidth, 148 };
    const auto unshifted = paintShifted (0.0).getClippedImage (aboveTheBottomLine);
    EXPECT_TRUE (uitest::sameImage (paintShifted (0.4).getClippedImage (aboveTheBottomLine), unshifted));
    EXPECT_TRUE (uitest::sameImage (paintShifted (4095.6).getClippedImage (aboveTheBottomLine), unshifted));
    EXPECT_FALSE (uitest::sameImage (paintShifted (0.6).getClippedImage (aboveTheBottomLine), unshifted));
}

// Bypassed while the host plays: the status reads PAUSE and the recording dot still blinks.
TEST (ScopeLook, BypassShowsPauseAndTheDotStillBlinks)
{
    QuietScope quiet;
    scopePatterns::setTransport (quiet.rig.scope(), { true, 1.0, 0.0, 4.0, 4, 120.0 });
    setPlainValue (*quiet.rig.processor, "bypass", 1.0f);
    const auto frame = quiet.paint();
    writePng (frame, "scope_bypassed");

    EXPECT_EQ (frame.getPixelAt (1103, 27), juce::Colour (0xffff2a2a));

    // The first character is a heavy vertical bar: a narrow upright, not the box a font draws
    // for a character it lacks.
    const auto white = [] (juce::Colour c)
    { return whiteness (c) > 200; };
    const auto [x, tallest] = busiestColumn (frame, 1.0f, 22.0f, 32.0f, 16.0f, 36.0f, white);
    EXPECT_GE (tallest, 8);

    for (int y = 16; y < 36; ++y)
    {
        int across = 0;
        for (int px = 22; px < 32; ++px)
            across += white (frame.getPixelAt (px, y)) ? 1 : 0;
        EXPECT_LE (across, 5) << "row " << y;
    }
}
