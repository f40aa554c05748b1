#include "CurveEditorFixture.h"

#include "tests/ui/UiTestHelpers.h"
#include "ui/Palette.h"

#include <vector>

// When the plot picture is rendered again, and what the 30 Hz timer repaints.

namespace
{
using namespace curvetest;

class PlotCache : public CurveEditorFixture
{
protected:
    void SetUp() override
    {
        CurveEditorFixture::SetUp();
        editor.timerCallback(); // takes in the first morph and length
        paint();
        rendersBefore = editor.getPlotRenderCount();
    }

    void paint (float scale = 1.0f) { paintAtScale (editor, scale); }

    /** Renders since the fixture's first paint. */
    int renders() const { return editor.getPlotRenderCount() - rendersBefore; }

    int rendersBefore = 0;
};

TEST_F (PlotCache, TheFirstPaintRendersAndLaterPaintsOnlyCopy)
{
    EXPECT_EQ (rendersBefore, 1);

    for (int i = 0; i < 5; ++i)
        paint();

    EXPECT_EQ (renders(), 0);
}

// A move that changes what is hovered renders once; moves within the same hover do not.
TEST_F (PlotCache, HoverRendersOnlyWhenWhatIsHoveredChanges)
{
    const auto point = editor.toScreen (0.5f, 1.0f);

    move (point);
    paint();
    EXPECT_EQ (renders(), 1);

    move (point.translated (2.0f, 1.0f));
    move (point.translated (-3.0f, 2.0f));
    paint();
    EXPECT_EQ (renders(), 1);

    move (editor.toScreen (0.75f, 0.3f));
    paint();
    EXPECT_EQ (renders(), 2);

    move (editor.toScreen (0.8f, 0.3f));
    paint();
    EXPECT_EQ (renders(), 2);
}

TEST_F (PlotCache, EachDragStepRendersOnce)
{
    press (editor.toScreen (0.5f, 1.0f));
    paint();

    for (const auto y : { 0.9f, 0.8f, 0.7f })
    {
        dragTo (editor.toScreen (0.5f, y));
        paint();
    }

    EXPECT_EQ (renders(), 4); // the press's hover, then three steps
}

struct TimerTrigger
{
    const char* name;
    float morphPercent;
    double lengthMs;
    bool renders;
};

class PlotCacheTimer : public PlotCache,
                       public ::testing::WithParamInterface<TimerTrigger>
{
};

// The axis shows whole milliseconds (rounded half to even), so only a change of that number
// is a reason to render; any change of the edited band's morph is one.
TEST_P (PlotCacheTimer, RendersOnAMorphOrWholeMillisecondChange)
{
    const auto& c = GetParam();
    setPlainValue (processor, "morph0", c.morphPercent);
    processor.curveLengthMs = c.lengthMs;

    editor.timerCallback();
    paint();

    EXPECT_EQ (renders(), c.renders ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, PlotCacheTimer,
    ::testing::Values (
        TimerTrigger{ "NothingChanged", 0.0f, 200.0, false },
        TimerTrigger{ "LengthWithinTheSameMillisecond", 0.0f, 200.4, false },
        TimerTrigger{ "LengthHalfRoundsToEven", 0.0f, 200.5, false },
        TimerTrigger{ "LengthToTheNextMillisecond", 0.0f, 200.6, true },
        TimerTrigger{ "LengthHalfRoundsUpToEven", 0.0f, 201.5, true },
        TimerTrigger{ "MorphChanged", 0.1f, 200.0, true }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (PlotCache, OnlyTheEditedBandsMorphCounts)
{
    setPlainValue (processor, "morph2", 60.0f);
    editor.timerCallback();
    paint();
    EXPECT_EQ (renders(), 0);

    editor.setTarget (2, 0);
    paint();
    editor.timerCallback();
    paint();
    EXPECT_EQ (renders(), 2);
}

TEST_F (PlotCache, ASizeOrScaleChangeRendersAtTheNewPhysicalSize)
{
    paint (1.75f);
    EXPECT_EQ (renders(), 1);
    paint (1.75f);
    EXPECT_EQ (renders(), 1);

    editor.setSize (600, 200);
    paint (1.75f);
    EXPECT_EQ (renders(), 2);

    paint (1.0f);
    EXPECT_EQ (renders(), 3);
}

// The colours follow the skin: a render after a palette change draws the screen and the grid
// under the plot in the new colours, though nothing else changed.
TEST_F (PlotCache, ARenderAfterAPaletteChangeUsesTheNewColours)
{
    const auto screen = lu::Palette::screen, grid = lu::Palette::grid;
    const juce::Colour otherScreen (0xff203040), otherGrid (0xff506070);
    lu::Palette::screen = otherScreen;
    lu::Palette::grid = otherGrid;

    editor.refresh();
    const auto picture = paintAtScale (editor, 1.0f);
    lu::Palette::screen = screen;
    lu::Palette::grid = grid;

    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (5, 100), otherScreen.withAlpha (0.85f)), 1);
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (20, 10), otherGrid), 1); // the frame, where the curve is low
}

TEST_F (PlotCache, APlayheadMovingAcrossRendersNothing)
{
    for (int i = 0; i < 30; ++i)
    {
        processor.engine.scope.curvePhase = (float) i / 30.0f;
        editor.timerCallback();
        paint();
    }

    EXPECT_EQ (renders(), 0);
}

//==============================================================================
/** Records the repaints asked of a component, in place of its cached image. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    void releaseResources() override {}

    bool invalidateAll() override
    {
        ++wholeRepaints;
        return false;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }

    int wholeRepaints = 0;
    std::vector<juce::Rectangle<int>> areas;
};

class PlayheadRepaints : public CurveEditorFixture
{
protected:
    void SetUp() override
    {
        CurveEditorFixture::SetUp();
        editor.timerCallback();
        editor.setCachedComponentImage (recorder);
        clear(); // installing it repaints
    }

    void tick (float phase)
    {
        processor.engine.scope.curvePhase = phase;
        editor.timerCallback();
    }

    void clear()
    {
        recorder->areas.clear();
        recorder->wholeRepaints = 0;
    }

    /** The strip of a phase: 10 px around the playhead's x, 5 px above and below the plot. */
    static juce::Rectangle<int> strip (float phase)
    {
        return juce::Rectangle<float> (12.0f + phase * 726.0f - 5.0f, 5.0f, 10.0f, 212.0f).getSmallestIntegerContainer();
    }

    RepaintRecorder* recorder = new RepaintRecorder(); // owned by the editor
};

TEST_F (PlayheadRepaints, AnIdleEngineRepaintsNothing)
{
    for (int i = 0; i < 10; ++i)
        tick (1.0f);

    EXPECT_TRUE (recorder->areas.empty());
    EXPECT_EQ (recorder->wholeRepaints, 0);
}

TEST_F (PlayheadRepaints, AMoveRepaintsTheStripsLeftAndEntered)
{
    tick (0.25f);
    ASSERT_EQ (recorder->areas, std::vector<juce::Rectangle<int>>{ strip (0.25f) });
    EXPECT_EQ (strip (0.25f), juce::Rectangle<int> (188, 5, 11, 212));

    clear();
    tick (0.4f);
    EXPECT_EQ (recorder->areas, (std::vector<juce::Rectangle<int>>{ strip (0.25f), strip (0.4f) }));
    EXPECT_EQ (recorder->wholeRepaints, 0);
}

TEST_F (PlayheadRepaints, SmallStepsAddUpUntilTheyPassTheThreshold)
{
    tick (0.5f);
    clear();

    tick (0.50006f);
    EXPECT_TRUE (recorder->areas.empty());

    tick (0.50012f); // 1.2e-4 from the last strip repainted, though only 6e-5 from the last tick
    EXPECT_EQ (recorder->areas, (std::vector<juce::Rectangle<int>>{ strip (0.5f), strip (0.50012f) }));
}

TEST_F (PlayheadRepaints, TheEndRepaintsOnlyTheStripLeft)
{
    tick (0.9f);
    clear();
    tick (0.995f);
    EXPECT_EQ (recorder->areas, std::vector<juce::Rectangle<int>>{ strip (0.9f) });

    clear();
    tick (1.0f); // hidden to hidden: nothing to repaint
    EXPECT_TRUE (recorder->areas.empty());

    tick (0.0f);
    EXPECT_EQ (recorder->areas, std::vector<juce::Rectangle<int>>{ strip (0.0f) });
}

TEST_F (PlayheadRepaints, AHiddenComponentIsLeftAlone)
{
    editor.setVisible (false);
    setPlainValue (processor, "morph0", 30.0f);
    tick (0.3f);
    editor.setVisible (true);
    clear();

    EXPECT_TRUE (recorder->areas.empty());
    tick (0.3f); // now the morph change and the strip are seen
    EXPECT_EQ (recorder->wholeRepaints, 1);
    EXPECT_EQ (recorder->areas, std::vector<juce::Rectangle<int>>{ strip (0.3f) });
}

} // namespace
