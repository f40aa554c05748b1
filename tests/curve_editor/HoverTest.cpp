#include "CurveEditorFixture.h"

// What the mouse is over: points before bend dots, ties to the lower index, ctrl offering the
// segment under the mouse on the curve line, and the cursor that says what a press would do.

namespace
{
using namespace curvetest;

// Two points 4.25 px apart at the design size, and two segments whose bend dots are 2.8 px
// apart around point 2 (every coordinate exact in single precision, so ties are exact).
const Curve closePoints{ { 0.0f, 0.5f, 0.0f }, { 0.5f, 0.5f, 0.0f }, { 0.5078125f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } };
const Curve closeDots{ { 0.0f, 0.5f, 0.0f }, { 0.5f, 0.5f, 0.0f }, { 0.50390625f, 0.5f, 0.0f }, { 0.5078125f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } };

bool cursorIs (CurveEditor& editor, juce::MouseCursor::StandardCursorType type)
{
    return editor.getMouseCursor() == juce::MouseCursor (type);
}

TEST_F (CurveEditorFixture, EquallyNearPointsGoToTheLowerIndex)
{
    useCurve (0, 0, closePoints);
    const auto between = (pointOnScreen (1) + pointOnScreen (2)) * 0.5f;

    move (between);
    EXPECT_EQ (editor.getHoverPoint(), 1);
    EXPECT_EQ (editor.getHoverBend(), -1);

    drag (between, editor.toScreen (0.3f, 0.8f));
    EXPECT_NEAR (edited()[1].x, 0.3f, 1.0e-5f);
    EXPECT_NEAR (edited()[2].x, 0.5078125f, 1.0e-7f);
}

TEST_F (CurveEditorFixture, EquallyNearBendDotsGoToTheLowerSegment)
{
    useCurve (0, 0, closeDots);
    // 9.5 px above point 2: no point is nearer than 9 px, both dots are 9.6 px away.
    const auto above = pointOnScreen (2).translated (0.0f, -9.5f);

    move (above);
    EXPECT_EQ (editor.getHoverPoint(), -1);
    EXPECT_EQ (editor.getHoverBend(), 2);
    EXPECT_TRUE (cursorIs (editor, juce::MouseCursor::UpDownResizeCursor));
}

TEST_F (CurveEditorFixture, APointWithinReachWinsOverANearerBendDot)
{
    useCurve (0, 0, closeDots);

    move (editor.getBendDotPosition (3));

    EXPECT_EQ (editor.getHoverPoint(), 2);
    EXPECT_EQ (editor.getHoverBend(), -1);
    EXPECT_TRUE (cursorIs (editor, juce::MouseCursor::DraggingHandCursor));
}

struct HoverCase
{
    const char* name;
    float x, y; // curve units
    juce::MouseCursor::StandardCursorType cursor;
    int point, bend;
};

class Hovering : public CurveEditorFixture,
                 public ::testing::WithParamInterface<HoverCase>
{
};

// The default ducking curve A: (0, 0), (0.5, 1) bent 0.6, (1, 1); segment 1's dot is at x 0.25.
TEST_P (Hovering, ShowsWhatAPressWouldDo)
{
    const auto& c = GetParam();

    move (editor.toScreen (c.x, c.y));

    EXPECT_EQ (editor.getHoverPoint(), c.point);
    EXPECT_EQ (editor.getHoverBend(), c.bend);
    EXPECT_TRUE (cursorIs (editor, c.cursor));
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, Hovering,
    ::testing::Values (
        HoverCase{ "APoint", 0.5f, 1.0f, juce::MouseCursor::DraggingHandCursor, 1, -1 },
        HoverCase{ "NearABendDot", 0.25f, 0.9f, juce::MouseCursor::UpDownResizeCursor, -1, 1 },
        HoverCase{ "EmptySpace", 0.75f, 0.3f, juce::MouseCursor::NormalCursor, -1, -1 },
        HoverCase{ "TheCurveLineWithoutCtrl", 0.85f, 1.0f, juce::MouseCursor::NormalCursor, -1, -1 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// The modifier keys act where the real pointer is, so this test moves the screen's pointer.
// It runs on a display of its own (see tests/curve_editor/CMakeLists.txt), so that tests running
// side by side neither disturb it nor are disturbed by it.
class PointerOverEditor : public CurveEditorFixture
{
protected:
    void SetUp() override
    {
        CurveEditorFixture::SetUp();
        editor.setTopLeftPosition (1150, 820);
        pointerBefore = juce::Desktop::getMousePosition();
    }

    void TearDown() override
    {
        CurveEditorFixture::TearDown();
        juce::Desktop::setMousePosition (pointerBefore);
    }

    juce::Point<int> pointerBefore;
};

// With the mouse 5 px under the line and far from every dot and point, pressing ctrl offers
// the segment there and releasing it withdraws it; 20 px away, ctrl offers nothing.
TEST_F (PointerOverEditor, CtrlOnTheCurveLineOffersTheSegmentUntilReleased)
{
    const auto onLine = editor.toScreen (0.88f, 1.0f).translated (0.0f, 5.0f);

    hoverAt (onLine.translated (0.0f, 15.0f));
    changeKeys (ctrl());
    EXPECT_EQ (editor.getHoverBend(), -1);
    EXPECT_TRUE (cursorIs (editor, juce::MouseCursor::NormalCursor));
    changeKeys ({});

    hoverAt (onLine);
    ASSERT_TRUE (editor.isMouseOver());
    ASSERT_EQ (editor.getHoverBend(), -1);

    changeKeys (ctrl());
    EXPECT_EQ (editor.getHoverBend(), 2);
    EXPECT_TRUE (cursorIs (editor, juce::MouseCursor::UpDownResizeCursor));

    changeKeys ({});
    EXPECT_EQ (editor.getHoverBend(), -1);
    EXPECT_TRUE (cursorIs (editor, juce::MouseCursor::NormalCursor));
}

TEST_F (CurveEditorFixture, LeavingTheComponentClearsTheHover)
{
    move (editor.toScreen (0.5f, 1.0f));
    ASSERT_EQ (editor.getHoverPoint(), 1);

    move ({ -10.0f, -10.0f });

    EXPECT_EQ (editor.getHoverPoint(), -1);
    EXPECT_EQ (editor.getHoverBend(), -1);
}

TEST_F (CurveEditorFixture, ANewTargetForgetsTheHover)
{
    move (editor.toScreen (0.5f, 1.0f));
    ASSERT_EQ (editor.getHoverPoint(), 1);

    editor.setTarget (1, 1);

    EXPECT_EQ (editor.getHoverPoint(), -1);
    EXPECT_EQ (editor.getCurveIndex(), 1);
    EXPECT_EQ (editor.getSlot(), 1);
}

} // namespace
