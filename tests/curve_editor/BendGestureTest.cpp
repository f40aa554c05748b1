#include "CurveEditorFixture.h"

// Bending segments with the mouse: by the bend dot, with shift anywhere, with ctrl on the line.

namespace
{
using namespace curvetest;

//==============================================================================
struct BendDrag
{
    const char* name;
    float y0, y1;    // the one segment's start and end
    float startBend; // the end point's bend before the drag
    float pixelsUp;  // vertical travel of the drag, negative for down
    float expectedBend;
};

class BendDotDragging : public CurveEditorFixture,
                        public ::testing::WithParamInterface<BendDrag>
{
};

// 120 pixels change the bend by 1, and moving up bows the segment upward on screen.
TEST_P (BendDotDragging, ChangesTheBendByTheVerticalTravel)
{
    const auto& c = GetParam();
    useCurve (0, 1, { { 0.0f, c.y0, 0.0f }, { 1.0f, c.y1, c.startBend } });
    editor.setTarget (0, 1);
    const auto dot = editor.getBendDotPosition (1);

    drag (dot, dot.translated (0.0f, -c.pixelsUp));

    EXPECT_NEAR (edited()[1].bend, c.expectedBend, 1.0e-5f);
    EXPECT_FLOAT_EQ (edited()[1].y, c.y1);
    EXPECT_EQ (playedTable (processor, 0, 1), rendering (edited()));
    EXPECT_EQ (notifications.stateChanges, 1);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, BendDotDragging,
    ::testing::Values (
        BendDrag{ "RisingUpSixty", 0.2f, 0.8f, 0.0f, 60.0f, 0.5f },
        BendDrag{ "FallingUpSixty", 0.8f, 0.2f, 0.0f, 60.0f, -0.5f },
        BendDrag{ "FlatCountsAsRising", 0.5f, 0.5f, 0.0f, 60.0f, 0.5f },
        BendDrag{ "RisingDownSixty", 0.2f, 0.8f, 0.0f, -60.0f, -0.5f },
        BendDrag{ "RisingUpThreeHundredStopsAtOne", 0.2f, 0.8f, 0.0f, 300.0f, 1.0f },
        BendDrag{ "FallingUpThreeHundredStopsAtMinusOne", 0.8f, 0.2f, 0.0f, 300.0f, -1.0f },
        BendDrag{ "StartsFromTheBendItHad", 0.2f, 0.8f, 0.3f, -24.0f, 0.1f },
        BendDrag{ "FallingFromABendDown", 0.8f, 0.2f, -0.9f, -60.0f, -0.4f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (CurveEditorFixture, EveryBendStepIsPlayedAndTheHostHearsOnRelease)
{
    useCurve (0, 0, { { 0.0f, 0.2f, 0.0f }, { 1.0f, 0.8f, 0.0f } });
    const auto dot = editor.getBendDotPosition (1);
    press (dot);

    for (const auto up : { 12.0f, 48.0f, -36.0f })
    {
        dragTo (dot.translated (0.0f, -up));
        EXPECT_NEAR (edited()[1].bend, up / 120.0f, 1.0e-5f);
        EXPECT_EQ (playedTable (processor, 0, 0), rendering (edited()));
        EXPECT_EQ (notifications.stateChanges, 0);
    }

    release();
    EXPECT_EQ (notifications.stateChanges, 1);
}

//==============================================================================
struct BendStart
{
    const char* name;
    juce::ModifierKeys keys;
    float x, y;          // the press, in curve units
    float offsetPixels;  // the press moved down by this many pixels
    int expectedSegment; // 0: no bend drag starts
};

// A rising segment, a short falling one whose dot sits close to segment 1's end, and a flat one.
const Curve threeSegments{ { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 0.52f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } };

class BendStarting : public CurveEditorFixture,
                     public ::testing::WithParamInterface<BendStart>
{
};

TEST_P (BendStarting, PicksTheNearestDotElseTheSegmentUnderTheMouse)
{
    const auto& c = GetParam();
    useCurve (0, 0, threeSegments);
    const auto from = editor.toScreen (c.x, c.y).translated (0.0f, c.offsetPixels);

    drag (from, from.translated (0.0f, -60.0f), c.keys);

    auto expected = threeSegments;

    if (c.expectedSegment > 0)
    {
        const auto k = (size_t) c.expectedSegment;
        expected[k].bend = expected[k - 1].y <= expected[k].y ? 0.5f : -0.5f;
    }

    ASSERT_EQ (edited().size(), expected.size());

    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR (edited()[k].bend, expected[k].bend, 1.0e-5f) << "point " << k;

    EXPECT_EQ (notifications.stateChanges, c.expectedSegment > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, BendStarting,
    ::testing::Values (
        BendStart{ "ShiftOnEmptySpaceAboveTheRise", shift(), 0.2f, 0.9f, 0.0f, 1 },
        BendStart{ "ShiftOnEmptySpaceBelowTheFlat", shift(), 0.8f, 0.05f, 0.0f, 3 },
        BendStart{ "ShiftNearADotOfAnotherSegment", shift(), 0.497f, 0.75f, 0.0f, 2 },
        BendStart{ "CtrlOnTheCurveLine", ctrl(), 0.1f, 0.2f, 10.0f, 1 },
        BendStart{ "CtrlOffTheCurveLine", ctrl(), 0.1f, 0.2f, 20.0f, 0 },
        BendStart{ "NoKeyOnEmptySpace", {}, 0.2f, 0.9f, 0.0f, 0 },
        BendStart{ "NoKeyOnTheCurveLine", {}, 0.1f, 0.2f, 0.0f, 0 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (CurveEditorFixture, ABendDragOnACurveReplacedMidwayDoesNothing)
{
    useCurve (0, 0, threeSegments);
    const auto dot = editor.getBendDotPosition (3);
    press (dot);

    const Curve replacement{ { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } };
    processor.setCurve (0, 0, replacement); // a MIDI curve transfer lands during the drag
    dragTo (dot.translated (0.0f, -60.0f));
    release();

    EXPECT_EQ (edited(), replacement);
}

} // namespace
