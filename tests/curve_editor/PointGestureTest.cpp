/*
 * Tests how mouse gestures on the points change the processor's curve: drags with their limits and
 * Ctrl snapping, Alt or right-button deletes, and double-clicks that reset a bend or add a point.
 * Each test loads a curve with useCurve, plays a gesture through the fixture's press, dragTo,
 * release, click or doubleClick, then compares edited() with the expected points. Many tests also
 * check that the engine's played table equals rendering (edited()), so what is shown is what is
 * heard. notifications.stateChanges counts how often the host is told, which pins down when a
 * gesture counts as finished.
 */
#include "CurveEditorFixture.h"

// Moving, deleting and adding points with the mouse, as the processor's curve shows it.

namespace
{
using namespace curvetest;

// Four points with room between them; point 2 carries a bend that drags must keep.
const Curve fourPoints{ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.6f, 0.0f }, { 0.5f, 0.4f, 0.3f }, { 1.0f, 0.9f, 0.0f } };

// The size check is an ASSERT, so a length mismatch returns from this function before the loop can
// index past the shorter curve. Each field is then compared within 1e-5.
void expectCurve (const Curve& actual, const Curve& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR (actual[i].x, expected[i].x, 1.0e-5f) << "point " << i;
        EXPECT_NEAR (actual[i].y, expected[i].y, 1.0e-5f) << "point " << i;
        EXPECT_NEAR (actual[i].bend, expected[i].bend, 1.0e-5f) << "point " << i;
    }
}

// Takes the curve by value and changes only x and y, so the expected curve keeps every bend,
// including point 2's 0.3 that drags must not lose.
Curve withPoint (Curve points, size_t index, float x, float y)
{
    points[index].x = x;
    points[index].y = y;
    return points;
}

//==============================================================================
struct PointDrag
{
    const char* name;
    size_t index;
    float targetX, targetY; // in curve units, also beyond 0..1
    bool ctrl;
    float expectedX, expectedY;
};

class PointDragging : public CurveEditorFixture,
                      public ::testing::WithParamInterface<PointDrag>
{
};

TEST_P (PointDragging, MovesThePointWithinItsLimits)
{
    const auto& c = GetParam();
    useCurve (0, 0, fourPoints);
    // Without Ctrl an empty ModifierKeys is passed, so the drag is unsnapped.
    const auto keys = c.ctrl ? ctrl() : juce::ModifierKeys();

    drag (pointOnScreen (c.index), editor.toScreen (c.targetX, c.targetY), keys);

    expectCurve (edited(), withPoint (fourPoints, c.index, c.expectedX, c.expectedY));
    EXPECT_EQ (playedTable (processor, 0, 0), rendering (edited()));
    // One whole drag, from press to release, tells the host exactly once.
    EXPECT_EQ (notifications.stateChanges, 1);
}

// Worked snaps: x 0.33 gives 0.33*16 = 5.28, so 5/16 = 0.3125, and y 0.52 gives 0.52*20 = 10.4, so
// 10/20 = 0.5. In the limit case x 0.58 snaps to 9/16 = 0.5625 and is then held at the next
// point's 0.5, while y 0.33 snaps to 7/20 = 0.35. Without Ctrl, point 2 dragged to x -0.3 stops at
// its neighbour's 0.25.
INSTANTIATE_TEST_SUITE_P (
    CurveEditor, PointDragging,
    ::testing::Values (
        PointDrag{ "InnerPointFollows", 1, 0.375f, 0.75f, false, 0.375f, 0.75f },
        PointDrag{ "StopsAtThePreviousPoint", 2, -0.3f, 0.5f, false, 0.25f, 0.5f },
        PointDrag{ "StopsAtTheNextPoint", 1, 0.9f, 0.3f, false, 0.5f, 0.3f },
        PointDrag{ "FirstPointOnlyVertically", 0, 0.3f, 0.5f, false, 0.0f, 0.5f },
        PointDrag{ "LastPointOnlyVertically", 3, 0.2f, 0.1f, false, 1.0f, 0.1f },
        PointDrag{ "ClampedAboveThePlot", 1, 0.2f, 1.5f, false, 0.2f, 1.0f },
        PointDrag{ "ClampedBelowThePlot", 1, 0.2f, -0.4f, false, 0.2f, 0.0f },
        PointDrag{ "CtrlSnapsToSixteenthsAndTwentieths", 1, 0.33f, 0.52f, true, 0.3125f, 0.5f },
        PointDrag{ "CtrlSnapsBeforeTheNeighbourLimit", 1, 0.58f, 0.33f, true, 0.5f, 0.35f },
        PointDrag{ "CtrlSnapsAnEndPointVertically", 0, 0.1f, 0.87f, true, 0.0f, 0.85f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (CurveEditorFixture, EveryDragStepIsPlayedAndTheHostHearsOnRelease)
{
    useCurve (0, 0, fourPoints);
    press (pointOnScreen (1));

    // Each step must reach the engine at once, yet the host hears nothing until release.
    for (const auto y : { 0.7f, 0.8f, 0.1f })
    {
        dragTo (editor.toScreen (0.3f, y));
        EXPECT_NEAR (edited()[1].y, y, 1.0e-5f);
        EXPECT_EQ (playedTable (processor, 0, 0), rendering (edited())) << "at y " << y;
        EXPECT_EQ (notifications.stateChanges, 0);
    }

    release();
    EXPECT_EQ (notifications.stateChanges, 1);
}

// The editor moves the curve editor to another curve when the host switches multiband, even
// while the user drags: the drag ends there, and the host still hears of its edits, once.
TEST_F (CurveEditorFixture, ADragCutShortByANewTargetStillTellsTheHostOnce)
{
    useCurve (0, 0, fourPoints);
    useCurve (2, 0, fourPoints);
    press (pointOnScreen (1));
    dragTo (editor.toScreen (0.3f, 0.8f));

    // Retargeting mid-drag ends the gesture and sends its one notification. The later dragTo and
    // release must then neither notify again nor touch curve (2, 0).
    editor.setTarget (2, 0);
    EXPECT_EQ (notifications.stateChanges, 1);

    dragTo (editor.toScreen (0.3f, 0.1f));
    release();
    EXPECT_EQ (notifications.stateChanges, 1);
    EXPECT_NEAR (curve (0, 0)[1].y, 0.8f, 1.0e-5f) << "the first curve kept the edit";
    expectCurve (curve (2, 0), fourPoints);
}

TEST_F (CurveEditorFixture, AClickOnAPointThatDoesNotMoveItStillTellsTheHostOnce)
{
    useCurve (0, 0, fourPoints);
    click (pointOnScreen (2));

    // edited() must be curve (0, 0) itself, the one the editor targets by default.
    EXPECT_EQ (edited(), curve (0, 0));
    expectCurve (edited(), fourPoints);
    EXPECT_EQ (notifications.stateChanges, 1);
}

TEST_F (CurveEditorFixture, AClickOnEmptySpaceChangesNothingAndTellsNoOne)
{
    useCurve (0, 0, fourPoints);
    const auto before = processor.curves;

    click (editor.toScreen (0.75f, 0.1f));
    dragTo (editor.toScreen (0.8f, 0.3f));

    // Compares every list in the processor, so no curve changed anywhere.
    EXPECT_EQ (processor.curves.lists, before.lists);
    EXPECT_EQ (notifications.stateChanges, 0);
}

//==============================================================================
struct PointDelete
{
    const char* name;
    size_t index;
    bool withAlt;
    bool withRightButton;
    bool deletes;
};

class PointDeleting : public CurveEditorFixture,
                      public ::testing::WithParamInterface<PointDelete>
{
};

// The press never starts a drag: moving on afterwards leaves every point where it is.
TEST_P (PointDeleting, RemovesOnlyInnerPoints)
{
    const auto& c = GetParam();
    useCurve (0, 0, fourPoints);
    auto expected = fourPoints;

    // The cast to long gives the iterator an offset of the signed type it expects.
    if (c.deletes)
        expected.erase (expected.begin() + (long) c.index);

    // The drag that follows must not move any point, whether or not the press deleted one.
    press (pointOnScreen (c.index), c.withAlt ? alt() : juce::ModifierKeys(),
           c.withRightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    dragTo (editor.toScreen (0.4f, 0.95f));
    release();

    expectCurve (edited(), expected);
    EXPECT_EQ (notifications.stateChanges, c.deletes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, PointDeleting,
    ::testing::Values (
        PointDelete{ "AltClickOnAnInnerPoint", 1, true, false, true },
        PointDelete{ "RightClickOnAnInnerPoint", 2, false, true, true },
        PointDelete{ "AltClickOnTheFirstPoint", 0, true, false, false },
        PointDelete{ "AltClickOnTheLastPoint", 3, true, false, false },
        PointDelete{ "RightClickOnTheLastPoint", 3, false, true, false }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (CurveEditorFixture, ATwoPointCurveKeepsBothPoints)
{
    // Both points are end points, so neither click can delete one and the count stays at 2.
    useCurve (0, 0, { { 0.0f, 0.3f, 0.0f }, { 1.0f, 0.7f, 0.0f } });

    click (pointOnScreen (0), alt());
    click (pointOnScreen (1), {}, juce::ModifierKeys::rightButtonModifier);

    EXPECT_EQ (edited().size(), 2u);
    EXPECT_EQ (notifications.stateChanges, 0);
}

//==============================================================================
struct DoubleClick
{
    const char* name;
    float x, y; // where, in curve units
    Curve expected;
    int notifications; // each click of a double-click on a point or dot is a gesture of its own
};

// Unlike fourPoints, points 1 and 3 carry bends as well, so resetting one bend cannot be confused
// with resetting another.
const Curve bentFour{ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.6f, 0.5f }, { 0.5f, 0.4f, 0.3f }, { 1.0f, 0.9f, -0.4f } };

class DoubleClicking : public CurveEditorFixture,
                       public ::testing::WithParamInterface<DoubleClick>
{
};

TEST_P (DoubleClicking, ResetsABendOrAddsAPoint)
{
    const auto& c = GetParam();
    useCurve (0, 0, bentFour);

    doubleClick (editor.toScreen (c.x, c.y));

    expectCurve (edited(), c.expected);
    EXPECT_EQ (playedTable (processor, 0, 0), rendering (edited()));
    EXPECT_EQ (notifications.stateChanges, c.notifications);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, DoubleClicking,
    ::testing::Values (
        DoubleClick{ "OnAPointResetsItsBend", 0.5f, 0.4f, { { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.6f, 0.5f }, { 0.5f, 0.4f, 0.0f }, { 1.0f, 0.9f, -0.4f } }, 3 },
        DoubleClick{ "OnEmptySpaceAddsAPointInPlace", 0.75f, 0.15f, { { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.6f, 0.5f }, { 0.5f, 0.4f, 0.3f }, { 0.75f, 0.15f, 0.0f }, { 1.0f, 0.9f, -0.4f } }, 1 },
        DoubleClick{ "BelowThePlotAddsAPointAtTheBottom", 0.6f, -0.1f, { { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.6f, 0.5f }, { 0.5f, 0.4f, 0.3f }, { 0.6f, 0.0f, 0.0f }, { 1.0f, 0.9f, -0.4f } }, 1 },
        DoubleClick{ "LeftOfThePlotAddsAPointAtTheStart", -0.01f, 0.9f, { { 0.0f, 0.2f, 0.0f }, { 0.0f, 0.9f, 0.0f }, { 0.25f, 0.6f, 0.5f }, { 0.5f, 0.4f, 0.3f }, { 1.0f, 0.9f, -0.4f } }, 1 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (CurveEditorFixture, DoubleClickOnABendDotStraightensThatSegment)
{
    useCurve (0, 0, bentFour);

    // Bend dot 3 belongs to the segment that ends at point 3, so only point 3's bend is reset.
    doubleClick (editor.getBendDotPosition (3));

    auto expected = bentFour;
    expected[3].bend = 0.0f;
    expectCurve (edited(), expected);
    EXPECT_EQ (notifications.stateChanges, 3);
}

// 31 points high up; the double-clicks land low down, clear of every point and dot.
TEST_F (CurveEditorFixture, DoubleClicksAddPointsUpToThirtyTwo)
{
    Curve many;

    // 31 points at x = i/30 with y 0.9; x 0.51 falls between 15/30 = 0.5 and 16/30 ≈ 0.533, so the
    // new point lands at index 16.
    for (int i = 0; i <= 30; ++i)
        many.push_back ({ (float) i / 30.0f, 0.9f, 0.0f });

    useCurve (0, 0, many);

    doubleClick (editor.toScreen (0.51f, 0.1f));
    ASSERT_EQ (edited().size(), 32u);
    EXPECT_NEAR (edited()[16].x, 0.51f, 1.0e-5f);
    EXPECT_EQ (notifications.stateChanges, 1);

    // With 32 points the curve is full: the double-click adds no point and tells no one.
    doubleClick (editor.toScreen (0.26f, 0.1f));
    EXPECT_EQ (edited().size(), 32u);
    EXPECT_EQ (notifications.stateChanges, 1);
}

} // namespace
