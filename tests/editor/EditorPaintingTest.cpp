// The canvas's cached picture: the panels, titles and captions it holds, when it is rendered
// again, and that copying it to the screen allocates nothing once it exists.
#include "AllocationCounter.h"
#include "EditorProbe.h"

#include "ProcessorTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
/** How many pixels of the area are within a few steps of the colour. */
int pixelsNear (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24)
{
    int count = 0;

    // The area is half-open, so its right and bottom edges are excluded. A 170 x 16 area holds
    // 2720 pixels, so thresholds like > 20 ask for drawn strokes rather than a stray pixel.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (uitest::channelDistance (picture.getPixelAt (x, y), colour) <= tolerance)
                ++count;

    return count;
}

/** The rightmost column of the area that holds a pixel near the colour, or -1. */
int rightmostNear (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    // Columns are scanned from the right edge inwards, so the first hit is the rightmost column.
    // This finds where a line of text ends.
    for (int x = area.getRight() - 1; x >= area.getX(); --x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (uitest::channelDistance (picture.getPixelAt (x, y), colour) <= tolerance)
                return x;

    return -1;
}

class CanvasPicture : public ::testing::Test
{
protected:
    /** The canvas alone, as the screen gets it at this pixel scale, in design units. */
    juce::Image paintCanvas (float scale = 1.0f)
    {
        // Sized from the 1240 x 818 design canvas, rounded, and cleared because of the final true.
        // At scale 1.5 that gives 1860 x 1227.
        juce::Image picture (juce::Image::RGB, juce::roundToInt (1240.0f * scale), juce::roundToInt (818.0f * scale), true);
        juce::Graphics g (picture);
        // The scale goes on the context, so the canvas sees the screen's pixel scale.
        // backgroundScale later reports exactly this value.
        g.addTransform (juce::AffineTransform::scale (scale));
        harness.probe().paintCanvas (g);
        return picture;
    }

    // The address of the cached picture's pixels. The same address means the picture was only
    // copied, and a new one means it was rendered again.
    const void* cacheIdentity() { return harness.probe().backgroundCache().getPixelData(); }

    void SetUp() override { harness.open(); }

    EditorHarness harness;
};

TEST_F (CanvasPicture, PanelsHaveTheirFacesAtKnownPoints)
{
    const auto picture = paintCanvas();

    // The trigger and output panels use the plain face, and the time and page panels the alternate
    // one.
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (120, 750), lu::FixedColours::panel), 3) << "trigger panel, plain";
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (600, 750), lu::FixedColours::panelAlt), 3) << "time panel, alternate";
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (850, 450), lu::FixedColours::panelAlt), 6) << "page panel, alternate";
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (760, 760), lu::FixedColours::panel), 3) << "output panel, plain";
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (300, 606), lu::FixedColours::headerStrip), 2) << "trigger title strip";
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (600, 70), lu::FixedColours::panel), 6) << "header strip";
}

TEST_F (CanvasPicture, TheTitleIsInTheDuckingAccentAfterTheLogo)
{
    const auto picture = paintCanvas();
    // Measured with the 30-point bold font, so the test can compute where the title ends. The
    // title starts at x 106, after the logo at 64..96.
    const auto titleWidth = lu::measureTextWidth (lu::makeFont (30.0f, true), "QUORP SIDECHAIN");
    const juce::Rectangle<int> titleArea{ 106, 46, juce::roundToInt (titleWidth) + 4, 48 };

    EXPECT_GT (pixelsNear (picture, titleArea, lu::Palette::duck, 8), 300);
    EXPECT_GT (pixelsNear (picture, { 64, 55, 32, 32 }, lu::Palette::duck, 40), 20) << "the logo";
    // The rightmost duck-coloured column must lie within 4 pixels of 106 plus the measured width,
    // which pins both the start and the font.
    EXPECT_NEAR (rightmostNear (picture, titleArea.withWidth (400), lu::Palette::duck, 40), 106 + titleWidth, 4);
    // The subtitle is searched for starting 14 pixels past the title's end.
    EXPECT_GT (pixelsNear (picture, { 120 + (int) titleWidth, 60, 200, 20 }, lu::Palette::textDim, 40), 30) << "the subtitle";
}

TEST_F (CanvasPicture, PageTitleNamesThePageAndTheBandInTheBandColour)
{
    setPlainValue (harness.processor, "multiband", 1.0f);
    const auto probe = harness.probe();
    probe.tick();
    ASSERT_EQ (probe.band(), 2);

    // The page title's text starts at x 848. titleEnd adds the width of the 14-point bold title,
    // including the two spaces in names such as DUCKING  MID.
    const juce::Rectangle<int> strip{ 846, 301, 320, 22 };
    const auto titleEnd = [&] (const char* title)
    { return 848.0f + lu::measureTextWidth (lu::makeFont (14.0f, true), title); };

    const auto mid = paintCanvas();
    EXPECT_NEAR (rightmostNear (mid, strip.withWidth (220), lu::FixedColours::brightText, 60), titleEnd ("DUCKING  MID"), 3);
    // The band lamp is a 12-pixel square 8 pixels past the title's end, in the band colour
    // brightened by 0.5: time for MID, bypass for LOW.
    const juce::Rectangle<int> lampArea{ juce::roundToInt (titleEnd ("DUCKING  MID")) + 8, 306, 12, 12 };
    EXPECT_GT (pixelsNear (mid, lampArea, lu::Palette::time.brighter (0.5f), 60), 10);

    probe.setBand (1);
    const auto low = paintCanvas();
    EXPECT_GT (pixelsNear (low, lampArea.withX (juce::roundToInt (titleEnd ("DUCKING  LOW")) + 8), lu::Palette::bypass.brighter (0.5f), 60), 10);

    probe.setPage (2);
    const auto fine = paintCanvas();
    // Thirty pixels past FINE leaves room for its lamp. From there on no bright text may appear,
    // because FINE names no band.
    const auto afterFineAndItsLamp = juce::roundToInt (titleEnd ("FINE")) + 30;
    EXPECT_EQ (pixelsNear (fine, strip.withLeft (afterFineAndItsLamp).withWidth (80), lu::FixedColours::brightText, 60), 0) << "no band on FINE";
}

TEST_F (CanvasPicture, CaptionsNameTheirControlsInTheirColours)
{
    const auto probe = harness.probe();

    const auto ducking = paintCanvas();
    // The opening page shows the STEREO caption in the 16 rows just above stereoBox at y 538.
    EXPECT_GT (pixelsNear (ducking, { 925, 520, 170, 16 }, lu::Palette::text, 40), 20) << "STEREO";

    probe.setPage (0);
    const auto ring = paintCanvas();
    EXPECT_GT (pixelsNear (ring, { 849, 475, 103, 16 }, lu::Palette::text, 40), 20) << "CARRIER";
    EXPECT_EQ (pixelsNear (ring, { 925, 520, 170, 16 }, lu::Palette::text, 40), 0) << "no STEREO on RING";

    probe.setPage (2);
    const auto fine = paintCanvas();
    EXPECT_GT (pixelsNear (fine, { 846, 332, 120, 16 }, lu::Palette::trigger, 40), 20) << "TRIGGER";
    EXPECT_GT (pixelsNear (fine, { 990, 332, 180, 16 }, lu::Palette::time, 40), 20) << "TIME";
    // Without multiband the BANDS and SOLO captions are dimmed, so no pixel comes within 40 of
    // their full colours.
    EXPECT_EQ (pixelsNear (fine, { 846, 454, 318, 16 }, lu::Palette::bands, 40), 0) << "BANDS dimmed without multiband";
    EXPECT_EQ (pixelsNear (fine, { 1032, 488, 132, 16 }, lu::Palette::text, 40), 0) << "SOLO dimmed without multiband";

    setPlainValue (harness.processor, "multiband", 1.0f);
    probe.tick();
    const auto multiband = paintCanvas();
    EXPECT_GT (pixelsNear (multiband, { 846, 454, 318, 16 }, lu::Palette::bands, 40), 20) << "BANDS  (MULTIBAND)";
    // With multiband on, SOLO is drawn at the left of its 132-wide area: the left 40 pixels hold
    // text and the right 64 hold none.
    EXPECT_GT (pixelsNear (multiband, { 1032, 488, 40, 16 }, lu::Palette::text, 40), 10) << "SOLO, left-aligned";
    EXPECT_EQ (pixelsNear (multiband, { 1100, 488, 64, 16 }, lu::Palette::text, 40), 0);
}

// One picture is cached. A repaint reuses it, a page change renders again even for a page drawn
// before, and a tick that changes nothing leaves it alone.
TEST_F (CanvasPicture, IsRenderedAgainOnlyWhenWhatItShowsOrItsScaleChanges)
{
    const auto probe = harness.probe();
    paintCanvas();
    const auto first = cacheIdentity();
    paintCanvas();
    EXPECT_EQ (cacheIdentity(), first) << "a repaint copies the picture";

    probe.setPage (2);
    paintCanvas();
    const auto fine = cacheIdentity();
    EXPECT_NE (fine, first);
    probe.setPage (1);
    paintCanvas();
    EXPECT_NE (cacheIdentity(), fine) << "one picture is cached: going back renders again";

    const auto beforeRule = cacheIdentity();
    probe.tick(); // nothing changed
    paintCanvas();
    EXPECT_EQ (cacheIdentity(), beforeRule);

    setPlainValue (harness.processor, "multiband", 1.0f);
    probe.tick(); // band and the solo menu change
    paintCanvas();
    const auto multiband = cacheIdentity();
    EXPECT_NE (multiband, beforeRule);

    paintCanvas (1.005f);
    // 1.005 differs from the cached 1.0 by less than 0.01, so the picture is kept. At 1.5 it is
    // rendered again at 1860 x 1227 in RGB.
    EXPECT_EQ (cacheIdentity(), multiband) << "a scale change within 0.01 keeps it";
    paintCanvas (1.5f);
    EXPECT_NE (cacheIdentity(), multiband);
    EXPECT_EQ (probe.backgroundCache().getWidth(), 1860);
    EXPECT_EQ (probe.backgroundCache().getHeight(), 1227);
    EXPECT_EQ (probe.backgroundCache().getFormat(), juce::Image::RGB);
}

TEST_F (CanvasPicture, ASnapshotAtAnotherScaleDoesNotRenderAgain)
{
    auto& editor = *harness.editor;
    const auto probe = harness.probe();
    // The editor is 1.5 times the 1240 x 818 design size, while the cached picture was rendered at
    // 1.0.
    editor.setSize (1860, 1227); // by the host before showing: the canvas is scaled by 1.5
    paintCanvas (1.0f);          // the cached picture is at 1.0
    const auto cached = probe.backgroundCache().getPixelData();

    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setTopLeftPosition (4000, 0);
    editor.setVisible (true);
    editor.setSize (1364, 900); // a live resize, with no snapshot yet: one is made now, at 1.5

    ASSERT_TRUE (probe.resizeSnapshot().isValid());
    EXPECT_EQ (probe.resizeSnapshot().getWidth(), 1860);
    // The snapshot is 1860 wide, taken at the window's 1.5 scale, yet the cache keeps its pixels
    // and its scale of 1.0.
    EXPECT_EQ (probe.backgroundCache().getPixelData(), cached) << "the snapshot stretched the cached picture";
    EXPECT_FLOAT_EQ (probe.backgroundScale(), 1.0f);

    ASSERT_TRUE (pumpUntil ([&]
                            { return !probe.liveResizing(); }));
    paintCanvas (1.1f);
    // Once live resizing has ended, painting at 1.1 renders the cache anew at that scale.
    EXPECT_NE (probe.backgroundCache().getPixelData(), cached) << "the first paint after the resize renders anew";
    EXPECT_FLOAT_EQ (probe.backgroundScale(), 1.1f);
    editor.removeFromDesktop();
}

class CanvasCopy : public CanvasPicture,
                   public ::testing::WithParamInterface<float>
{
};

/** Allocations made by 30 runs of the call, after two runs to warm up. */
template <typename Call>
int allocationsOf30 (Call&& call)
{
    // Two warm-up runs let one-time allocations, such as rendering the cached picture, happen
    // before the counter starts.
    call();
    call();
    wrapper_test::AllocationCounter counter;

    for (int i = 0; i < 30; ++i)
        call();

    return counter.count();
}

// JUCE's software renderer makes one small clip region for every picture it copies, whatever
// the picture; the canvas adds nothing to that once its picture is cached.
TEST_P (CanvasCopy, AllocatesNoMoreThanCopyingOnePicture)
{
    const auto scale = GetParam();
    juce::Image screen (juce::Image::RGB, juce::roundToInt (1240.0f * scale), juce::roundToInt (818.0f * scale), true);
    juce::Graphics g (screen);
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto probe = harness.probe();
    // A plain picture of the screen's size, drawn with the same transform, gives the renderer's
    // own count for copying one image.
    const juce::Image picture (juce::Image::RGB, screen.getWidth(), screen.getHeight(), true);

    const auto canvas = allocationsOf30 ([&]
                                         { probe.paintCanvas (g); });
    const auto oneCopy = allocationsOf30 ([&]
                                          { g.drawImage (picture, { 0.0f, 0.0f, 1240.0f, 818.0f }, juce::RectanglePlacement::stretchToFit); });

    // Equal counts mean the canvas adds no allocation beyond its single copy, and the second check
    // allows at most one allocation per run.
    EXPECT_EQ (canvas, oneCopy);
    EXPECT_LE (canvas, 30);
}

// Checked at 1.0 and at 1.75, where the cached picture is larger than the design canvas.
INSTANTIATE_TEST_SUITE_P (Scales, CanvasCopy, ::testing::Values (1.0f, 1.75f));

} // namespace
