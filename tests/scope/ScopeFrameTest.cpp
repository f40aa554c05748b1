// A frame of the scope at a fixed seed and fixed scope data, at two display scales and in both
// layouts, written as PNG pictures and probed where the look is fixed.
#include "ScopeProbes.h"
#include "ScopeTestSupport.h"

#include "editor/ScopeOsdText.h"
#include "tests/support/ProcessorTestHelpers.h"
#include "ui/Palette.h"

using namespace scopetest;

namespace
{
// Column ranges of the test bar in which one lane stands alone, each probed in its middle,
// away from the grid lines (every 256 columns).
constexpr int sidechainFrom = 256, sidechainTo = 768;
constexpr int outputFrom = 1280, outputTo = 1792;
constexpr int duckFrom = 2048, duckTo = 2560;
constexpr int ringFrom = 3072, ringTo = 3584;
constexpr int hitColumns[] = { 1100, 3900 };
constexpr int playColumn = 2900;
constexpr float sidechainPeak = 0.9f, outputPeak = 0.9f, duckedGain = 0.25f;

/** One lane at a time across the bar, two hits and the play line between them. */
void fillRegions (ScopeData& scope)
{
    scopePatterns::clearLanes (scope);

    for (int c = sidechainFrom; c < sidechainTo; ++c)
        scope.sidechainLane[c] = sidechainPeak;
    for (int c = outputFrom; c < outputTo; ++c)
        scope.outputLane[c] = outputPeak;
    for (int c = duckFrom; c < duckTo; ++c)
        scope.gainLane[c] = duckedGain;
    for (int c = ringFrom; c < ringTo; ++c)
        scope.ringLane[c] = 1.0f;
    for (auto c : hitColumns)
        scope.hitMarks[c] = true;

    scope.lastColumn = playColumn;
    scope.gainReductionDb = -6.0f;
    scopePatterns::setTransport (scope, { true, 9.5, 8.0, 4.0, 4, 120.0 });
}

struct FrameCase
{
    float scale;
    bool split;
};

std::string frameName (const FrameCase& c)
{
    return (c.split ? "split" : "overlay") + juce::String (c.scale, 2).replace (".", "_").toStdString();
}

/** Where each lane sits in a layout, as fractions of the lane picture's height. */
struct LaneLayout
{
    float sidechainCentre, outputCentre, levelHalfHeight, sidechainAlpha, bandTop, bandBottom;
};

LaneLayout layoutOf (bool split)
{
    if (split)
        return { 0.3f, 0.72f, 0.19f, 0.65f, 0.53f, 0.92f };

    return { 0.56f, 0.56f, 0.36f, 0.45f, 0.14f, 0.92f };
}

class ScopeFrame : public ::testing::TestWithParam<FrameCase>
{
protected:
    void SetUp() override
    {
        fillRegions (rig.scope());
        setPlainValue (*rig.processor, "ringOn", 1.0f);
        rig.ui().setProperty ("scSplitView", GetParam().split, nullptr);
        rig.screen->reloadUiState();
        frame = render (*rig.screen, scale);
        writePng (frame, "scope_" + frameName (GetParam()));
    }

    // How far the pixel nearest in colour is from the colour expected at a bar column and a
    // fraction of the lane picture's height.
    int distanceAt (int column, float fraction, juce::Colour expected)
    {
        return closestColourNear (frame, scale, { geometry.xOfColumn (column), geometry.yOfFraction (fraction) }, expected);
    }

    ScopeRig rig;
    const float scale = GetParam().scale;
    const ScopeGeometry geometry{ designWidth, designHeight };
    const LaneLayout lanes = layoutOf (GetParam().split);
    juce::Image frame;
};

constexpr int colourTolerance = 14;
} // namespace

TEST_P (ScopeFrame, LanesHaveTheirColoursWhereTheirColumnsAre)
{
    const float sidechainScale = 0.95f / sidechainPeak;
    EXPECT_FLOAT_EQ (rig.screen->getSidechainScale(), sidechainScale);

    // Inside each shape, halfway between its centre line and its edge.
    const float sidechainRow = lanes.sidechainCentre - 0.5f * 0.95f * lanes.levelHalfHeight;
    EXPECT_LE (distanceAt (512 + 128, sidechainRow,
                           laneBackground (sidechainRow).overlaidWith (lu::Palette::output.withAlpha (lanes.sidechainAlpha))),
               colourTolerance);

    const float outputRow = lanes.outputCentre + 0.5f * outputPeak * lanes.levelHalfHeight;
    const auto outputColour = laneBackground (outputRow)
                                  .overlaidWith (juce::Colour (0xffff2050).withAlpha (0.22f))
                                  .overlaidWith (juce::Colour (0xff20e0ff).withAlpha (0.22f))
                                  .overlaidWith (juce::Colour (0xffb7c0ff).withAlpha (0.95f));
    EXPECT_LE (distanceAt (1536 + 128, outputRow, outputColour), colourTolerance);

    // The gain line is thin, so the blow-up of the picture softens it: its row and its hue.
    const float range = lanes.bandBottom - lanes.bandTop;
    const float gainY = geometry.yOfFraction (lanes.bandBottom - duckedGain * range);
    const auto [lineY, lineColour] = brightestInColumn (frame, scale, geometry.xOfColumn (2048 + 128), gainY - 6.0f, gainY + 6.0f);
    EXPECT_NEAR (lineY, gainY, 2.0f);
    EXPECT_NEAR (lineColour.getHue(), lu::Palette::duck.getHue(), 0.02f);
    EXPECT_GT (lineColour.getBrightness(), 0.6f);

    const float ringRow = lanes.bandBottom - 0.4f * range;
    EXPECT_LE (distanceAt (3328 + 128, ringRow, laneBackground (ringRow).overlaidWith (lu::Palette::time.withAlpha (0.2f))),
               colourTolerance);

    // The same rows in a column where the lane is silent show none of its colour.
    EXPECT_GT (distanceAt (1536 + 128, sidechainRow,
                           laneBackground (sidechainRow).overlaidWith (lu::Palette::output.withAlpha (lanes.sidechainAlpha))),
               3 * colourTolerance);
}

// The dashed white line of a hit runs through the gain band in the hit's column, and nowhere
// else; the play line is a fainter one across the whole height.
TEST_P (ScopeFrame, HitMarksAndThePlayLineStandInTheirColumns)
{
    // Below the gain line's glow at gain 1, above the ring area's outline at the bottom.
    const float top = geometry.yOfFraction (lanes.bandTop) + 5.0f, bottom = geometry.yOfFraction (lanes.bandBottom) - 3.0f;

    for (auto column : hitColumns)
    {
        const float expected = geometry.xOfColumn (column);
        const auto [x, count] = busiestColumn (frame, scale, expected - 8.0f, expected + 8.0f, top, bottom, isHitMarkPixel);
        EXPECT_NEAR (x, expected, 1.5f) << "hit in column " << column;
        EXPECT_GT (count, (bottom - top) * scale * 0.3f) << "hit in column " << column;
        EXPECT_LT (count, (bottom - top) * scale * 0.7f) << "a dashed line, half on and half off";
    }

    // Only the lanes' centre lines cross a column without a hit.
    const float quiet = geometry.xOfColumn (2700);
    EXPECT_LT (busiestColumn (frame, scale, quiet - 8.0f, quiet + 8.0f, top, bottom, isHitMarkPixel).second, (bottom - top) * scale * 0.05f);

    const float play = geometry.xOfColumn (playColumn);
    const auto [x, count] = busiestColumn (frame, scale, play - 8.0f, play + 8.0f, 40.0f, 140.0f,
                                           [] (juce::Colour c)
                                           { return whiteness (c) > 40; });
    EXPECT_NEAR (x, play, 1.5f);
    EXPECT_GT (count, 100.0f * scale * 0.5f);
}

TEST_P (ScopeFrame, TheDisplayShowsItsTextsTheDotAndTheLegend)
{
    // The recording dot blinks on at the start of every second while the host plays.
    EXPECT_EQ (frame.getPixelAt ((int) (1103.5f * scale), (int) (27.5f * scale)), juce::Colour (0xffff2a2a));

    // White status and clock on the top line, the channel line in the screen's text colour.
    const auto countIn = [&] (juce::Rectangle<float> area, const std::function<bool (juce::Colour)>& passes)
    {
        int count = 0;
        const auto physical = (area * scale).toNearestInt();
        for (int y = physical.getY(); y < physical.getBottom(); ++y)
            for (int x = physical.getX(); x < physical.getRight(); ++x)
                count += passes (frame.getPixelAt (x, y)) ? 1 : 0;
        return count;
    };
    const auto white = [] (juce::Colour c)
    { return whiteness (c) > 230; };
    const auto screenText = [] (juce::Colour c)
    { return uitest::channelDistance (c, lu::Palette::screenText) <= 6; };

    EXPECT_GT (countIn ({ 22.0f, 18.0f, 90.0f, 20.0f }, white), 20);        // PLAY at the left
    EXPECT_GT (countIn ({ 920.0f, 18.0f, 170.0f, 20.0f }, white), 60);      // the clock at the right
    EXPECT_EQ (countIn ({ 300.0f, 18.0f, 100.0f, 20.0f }, white), 0);       // nothing between
    EXPECT_GT (countIn ({ 22.0f, 150.0f, 300.0f, 18.0f }, screenText), 40); // CH-A ... at the bottom left
    EXPECT_EQ (countIn ({ 700.0f, 150.0f, 400.0f, 18.0f }, screenText), 0); // GR ... in white at the right
    EXPECT_GT (countIn ({ 700.0f, 150.0f, 400.0f, 18.0f }, [] (juce::Colour c)
                        { return whiteness (c) > 150; }),
               40);

    // The legend's swatches in their order, left to right.
    const int swatchRow = (int) (25.5f * scale);
    float previous = 0.0f;

    for (auto colour : { lu::Palette::output, juce::Colour (0xffb7c0ff), lu::Palette::duck, lu::Palette::time })
    {
        const float centre = centreOfColourOnRow (frame, swatchRow, colour, 2);
        EXPECT_GT (centre, previous) << colour.toDisplayString (true);
        previous = centre;
    }
}

INSTANTIATE_TEST_SUITE_P (Frames, ScopeFrame,
                          ::testing::Values (FrameCase{ 1.0f, false }, FrameCase{ 1.0f, true }, FrameCase{ 1.75f, false },
                                             FrameCase{ 1.75f, true }),
                          [] (const auto& info)
                          { return frameName (info.param); });

TEST (ScopeFrames, AFrameIsReproducibleFromTheSeed)
{
    ScopeRig first, second;
    scopePatterns::fillBusy (first.scope(), 7);
    scopePatterns::fillBusy (second.scope(), 7);

    const auto picture = render (*first.screen, 1.0f);
    EXPECT_TRUE (uitest::sameImage (picture, render (*second.screen, 1.0f)));
    EXPECT_FALSE (uitest::sameImage (picture, render (*first.screen, 1.0f))) << "the noise moves from frame to frame";
}

TEST (ScopeFrames, ABusyFrameIsWrittenAsAPicture)
{
    ScopeRig rig;
    scopePatterns::fillBusy (rig.scope(), 7);
    scopePatterns::setTransport (rig.scope(), { true, 37.25, 36.0, 4.0, 4, 128.0 });
    setPlainValue (*rig.processor, "ringOn", 1.0f);
    writePng (render (*rig.screen, 1.0f), "scope_busy1_00");
    writePng (render (*rig.screen, 1.75f), "scope_busy1_75");
}
