// The bar shift and the layout switch, driven by real mouse events through a window.
#include "ScopeTestSupport.h"

using namespace scopetest;

namespace
{
// The margins are 8 px each side, so one inner pixel is a thousandth of the bar: a 4 px drag moves
// the shift by 0.004 of it.
constexpr int testWidth = 1016; // an inner width of 1000 px, so a tenth of it is a whole drag

/** A scope in a window of its own, with the host's notifications counted. */
class ScopeInWindow : public ScopeOnScreen
{
protected:
    ScopeInWindow()
        : ScopeOnScreen (testWidth, 186)
    {
    }

    // The shift as a fraction of one bar; the cases below expect it to lie in [0, 1), wrapping
    // past either end.
    double shiftFraction() const { return rig.screen->getShiftMs() / rig.barMs(); }
    bool storedSplit() { return rig.ui().getProperty ("scSplitView"); }
    double storedShift() { return rig.ui().getProperty ("barShiftMs"); }
    // The inner area starts 8 px in, so fraction 0 is its left edge and 1 its right edge; 90 is a
    // row within the scope's height.
    juce::Point<float> atFraction (float f) { return { 8.0f + f * rig.innerWidth(), 90.0f }; }

    // Counts the host's state-change notifications, so a test can tell a stored-but-unannounced
    // change from an announced one.
    HostNotifications notifications{ *rig.processor };
    MouseDriver mouse{ *rig.screen };
};

struct DragCase
{
    const char* name;
    float dx;
    bool switchesLayout;
    double expectedShiftFraction;
};

// Each case drags from x = 300 by dx and checks the layout, the shift and the notification count
// after release.
class DragAcross : public ScopeInWindow,
                   public ::testing::WithParamInterface<DragCase>
{
};
} // namespace

// Left shows the bar starting later (the shift grows), right earlier; inside the 4 px dead
// zone the gesture is a click.
TEST_P (DragAcross, ShiftsTheBarOrSwitchesTheLayout)
{
    const auto& c = GetParam();
    mouse.drag ({ 300.0f, 90.0f }, c.dx);

    EXPECT_EQ (rig.screen->isSplitView(), c.switchesLayout);
    EXPECT_EQ (storedSplit(), c.switchesLayout);
    EXPECT_NEAR (shiftFraction(), c.expectedShiftFraction, 1.0e-9);
    EXPECT_NEAR (storedShift(), rig.screen->getShiftMs(), 1.0e-9);
    // A click that switches the layout does not notify the host, while a finished drag notifies it
    // exactly once.
    EXPECT_EQ (notifications.stateChanges, c.switchesLayout ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P (Distances, DragAcross,
                          ::testing::Values (DragCase{ "threeRight", 3.0f, true, 0.0 },
                                             DragCase{ "threeLeft", -3.0f, true, 0.0 },
                                             DragCase{ "fourRight", 4.0f, false, 1.0 - 0.004 },
                                             DragCase{ "fourLeft", -4.0f, false, 0.004 },
                                             DragCase{ "tenthLeft", -100.0f, false, 0.1 },
                                             DragCase{ "tenthRight", 100.0f, false, 0.9 },
                                             DragCase{ "wholeBar", 1000.0f, false, 0.0 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

TEST_F (ScopeInWindow, EveryDragStepStoresTheShiftButTheHostHearsOnceAtTheRelease)
{
    const juce::Point<float> start{ 500.0f, 90.0f };
    mouse.press (start);
    mouse.dragTo (start.translated (-50.0f, 0.0f));

    // After a 50 px drag left the stored shift is already 0.05 of a bar, yet the host has heard
    // nothing.
    EXPECT_NEAR (storedShift(), 0.05 * rig.barMs(), 1.0e-9);
    EXPECT_EQ (notifications.stateChanges, 0);

    mouse.dragTo (start.translated (-250.0f, 0.0f));
    mouse.dragTo (start.translated (-2.0f, 0.0f)); // back inside the dead zone: still a drag
    EXPECT_NEAR (storedShift(), 0.002 * rig.barMs(), 1.0e-9);

    mouse.release (start.translated (-2.0f, 0.0f));
    EXPECT_EQ (notifications.stateChanges, 1);
    EXPECT_FALSE (rig.screen->isSplitView());
}

TEST_F (ScopeInWindow, ADragContinuesFromTheShiftAtThePress)
{
    // The first drag leaves 0.3; the second adds 0.2 from that stored shift, giving 0.5. Each
    // release notifies once, so the count is 2.
    mouse.drag ({ 500.0f, 90.0f }, -300.0f);
    // The pause keeps the next press from counting as part of the previous gesture.
    mouse.pause();
    mouse.drag ({ 200.0f, 90.0f }, -200.0f);

    EXPECT_NEAR (shiftFraction(), 0.5, 1.0e-9);
    EXPECT_EQ (notifications.stateChanges, 2);
}

TEST_F (ScopeInWindow, LeftClickSwitchesTheLayoutAndRightClickDoesNot)
{
    mouse.click ({ 400.0f, 90.0f });
    EXPECT_TRUE (rig.screen->isSplitView());
    EXPECT_TRUE (storedSplit());

    // Without the pause the two clicks could form a double-click, which moves the bar start
    // instead of toggling the layout.
    mouse.pause();
    mouse.click ({ 400.0f, 90.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (rig.screen->isSplitView());

    mouse.pause();
    mouse.click ({ 400.0f, 90.0f });
    EXPECT_FALSE (rig.screen->isSplitView());
    EXPECT_FALSE (storedSplit());
    // Neither layout switch is announced to the host, and the shift stays at zero throughout.
    EXPECT_EQ (notifications.stateChanges, 0);
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 0.0);
}

struct DoubleClickCase
{
    const char* name;
    double startFraction;
    float clickFraction;
    double expectedFraction;
};

class DoubleClickAt : public ScopeInWindow,
                      public ::testing::WithParamInterface<DoubleClickCase>
{
};

// The clicked point becomes beat 1: its fraction of the inner width is added to the shift.
TEST_P (DoubleClickAt, MakesTheClickedPointBeatOne)
{
    const auto& c = GetParam();
    rig.screen->setShiftMs (c.startFraction * rig.barMs());

    // Each point is checked from both layouts, because a double-click must leave the layout as it
    // found it.
    for (const bool splitBefore : { false, true })
    {
        rig.screen->setShiftMs (c.startFraction * rig.barMs());
        rig.ui().setProperty ("scSplitView", splitBefore, nullptr);
        rig.screen->reloadUiState();
        // Counts are taken per pass, since the fixture's counter keeps running across both passes.
        const int notified = notifications.stateChanges;

        mouse.pause();
        mouse.doubleClick (atFraction (c.clickFraction));

        EXPECT_NEAR (shiftFraction(), c.expectedFraction, 1.0e-6);
        EXPECT_NEAR (storedShift(), rig.screen->getShiftMs(), 1.0e-9);
        EXPECT_EQ (rig.screen->isSplitView(), splitBefore);
        EXPECT_EQ (storedSplit(), splitBefore);
        // A double-click is announced once, even where the expected shift comes out unchanged.
        EXPECT_EQ (notifications.stateChanges, notified + 1);
    }
}

INSTANTIATE_TEST_SUITE_P (Points, DoubleClickAt,
                          ::testing::Values (DoubleClickCase{ "leftEdge", 0.3, 0.0f, 0.3 },
                                             DoubleClickCase{ "quarter", 0.0, 0.25f, 0.25 },
                                             DoubleClickCase{ "wrapsPastTheBar", 0.5, 0.75f, 0.25 },
                                             DoubleClickCase{ "rightEdge", 0.3, 1.0f, 0.3 },
                                             DoubleClickCase{ "outsideTheInnerArea", 0.3, 1.005f, 0.3 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

TEST_F (ScopeInWindow, ADragAfterADoubleClickStartsFromTheNewBeatOne)
{
    mouse.doubleClick (atFraction (0.25f));
    mouse.pause();
    mouse.drag ({ 600.0f, 90.0f }, -100.0f);

    // The double-click sets 0.25, and the 100 px drag left adds 0.1.
    EXPECT_NEAR (shiftFraction(), 0.35, 1.0e-6);
    // Both the double-click and the drag's release notify the host.
    EXPECT_EQ (notifications.stateChanges, 2);
}

namespace
{
/** A window content that records the wheel and pinch gestures that reach it. */
struct GestureCatcher : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    void mouseMagnify (const juce::MouseEvent&, float) override { ++pinches; }

    int wheels = 0, pinches = 0;
};
} // namespace

TEST (ScopeGestures, TheWheelReachesTheParentAndAPinchIsIgnored)
{
    ScopeRig rig;
    GestureCatcher parent;
    parent.setBounds (0, 0, designWidth + 40, designHeight + 40);
    parent.addAndMakeVisible (*rig.screen);
    rig.screen->setTopLeftPosition (20, 20);
    // The parent gets a window of its own, so the driven events arrive through it and reach the
    // scope as a child.
    parent.addToDesktop (0);
    parent.setVisible (true);

    {
        MouseDriver mouse{ parent };
        mouse.wheel ({ 300.0f, 100.0f });
        mouse.pinch ({ 300.0f, 100.0f });
        mouse.pause();
        mouse.wheel ({ 5.0f, 5.0f }); // beside the scope: straight to the parent
        mouse.pinch ({ 5.0f, 5.0f });
    }

    // The wheel over the scope passes on to the parent, so both wheels are counted; only the pinch
    // beside the scope reaches the parent.
    EXPECT_EQ (parent.wheels, 2);
    EXPECT_EQ (parent.pinches, 1);
    // Neither gesture over the scope changes its shift or layout.
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 0.0);
    EXPECT_FALSE (rig.screen->isSplitView());
    parent.removeFromDesktop();
}
