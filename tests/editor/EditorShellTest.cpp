// The editor's frame: opening at the stored scale, the "UI" keys it reads and writes, resizing
// by the host and by the user, the reaction to a state restore and the order of destruction.
#include "EditorProbe.h"

#include "ProcessorTestHelpers.h"
#include "RealPointer.h"
#include "ui/LucellLookAndFeel.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace
{
// ---------------------------------------------------------------------------------------------
// Opening size

struct StoredScaleCase
{
    // Shows this case in the test's name and in failure output, since the name function of the
    // instantiation returns it as it stands.
    const char* name;
    juce::var stored; // void: no key
    // The expected window size in pixels, the design size of 1240 x 818 times the clamped scale
    // and rounded: 1.2 gives 1488 x 981.6, which becomes 1488 x 982.
    int width;
    int height;
};

// Each case gets its own harness, so each editor opens on a fresh processor whose "UI" tree holds
// only the key this case writes.
class OpeningSize : public ::testing::TestWithParam<StoredScaleCase>
{
protected:
    EditorHarness harness;
};

// The key is written before open(), so the editor must read it while it is being constructed. The
// NaN and infinity cases expect the design size, just as the absent key does, and not a limit
// size.
TEST_P (OpeningSize, FollowsTheStoredScaleWithinTheLimits)
{
    const auto& c = GetParam();

    if (!c.stored.isVoid())
        harness.ui().setProperty ("uiScale", c.stored, nullptr);

    auto& editor = harness.open();

    EXPECT_EQ (editor.getWidth(), c.width);
    EXPECT_EQ (editor.getHeight(), c.height);
    // The scale is derived from the width alone, because the height is rounded on its own: 982 /
    // 818 is not exactly 1.2, but 1488 / 1240 is.
    EXPECT_FLOAT_EQ (harness.probe().contentView().getTransform().mat00, (float) c.width / 1240.0f);
    EXPECT_FLOAT_EQ (harness.probe().contentView().getTransform().mat11, (float) c.width / 1240.0f);
    // The content view keeps the design bounds at every scale, so children are laid out once in
    // design pixels and only the transform enlarges or shrinks them.
    EXPECT_EQ (harness.probe().contentView().getBounds(), juce::Rectangle<int> (0, 0, 1240, 818));
}

INSTANTIATE_TEST_SUITE_P (Scales, OpeningSize,
                          ::testing::Values (StoredScaleCase{ "below_the_limit", 0.3, 744, 491 },
                                             StoredScaleCase{ "design_size", 1.0, 1240, 818 },
                                             StoredScaleCase{ "largest", 1.75, 2170, 1432 },
                                             StoredScaleCase{ "above_the_limit", 2.5, 2170, 1432 },
                                             StoredScaleCase{ "in_between", 1.2, 1488, 982 },
                                             StoredScaleCase{ "absent", juce::var(), 1240, 818 },
                                             StoredScaleCase{ "not_a_number", std::numeric_limits<double>::quiet_NaN(), 1240, 818 },
                                             StoredScaleCase{ "infinite", std::numeric_limits<double>::infinity(), 1240, 818 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

TEST (EditorWindow, IsResizableByHostAndCornerAtTheFixedAspectWithinLimits)
{
    EditorHarness harness;
    auto& editor = harness.open();

    EXPECT_TRUE (editor.isResizable());
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The height limits lie just outside the heights that the aspect reaches at the width
    // limits (490.8 and 1431.5), so that the width limits bind; the window itself stays within
    // 744 x 491 and 2170 x 1432.
    EXPECT_EQ (constrainer->getMinimumWidth(), 744);
    // 490 and not 491: 744 / (1240 / 818) is 490.8, so a height limit of 491 would push the width
    // above 744.
    EXPECT_EQ (constrainer->getMinimumHeight(), 490);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2170);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1432);
    // About 1.516, so a corner drag keeps width and height proportional.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1240.0 / 818.0);

    // An immediately invoked lambda. It looks only at the editor's direct children, so a corner
    // resizer nested deeper would not count.
    const auto hasCorner = [&]
    {
        for (auto* child : editor.getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
                return true;
        return false;
    }();
    EXPECT_TRUE (hasCorner);
    EXPECT_EQ (editor.getProperties()["qpSkin"], juce::var (0));
}

// The constrainer (the corner resizer's, and the standalone window's through its frame) turns
// every size below or above the limits into exactly the smallest or largest window, from
// whichever edges the user drags.
struct ConstrainedCase
{
    const char* name;
    int width, height;
    bool top, left, bottom, right; // the edges being dragged
    int expectedWidth, expectedHeight;
};

// Found by argument-dependent lookup, Google Test uses this to print a failing parameter as its
// case name instead of a dump of the struct's bytes.
void PrintTo (const ConstrainedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConstrainedSize : public ::testing::TestWithParam<ConstrainedCase>
{
protected:
    EditorHarness harness;
};

// Each case starts from the editor's opening bounds and builds the proposed bounds the way a drag
// would.
TEST_P (ConstrainedSize, IsExactlyTheLimitSize)
{
    const auto& c = GetParam();
    auto& editor = harness.open();
    const auto old = editor.getBounds();
    // A dragged left or top edge moves while the opposite edge stays put. For top_left_below,
    // starting from 1240 x 818 at 0,0, the proposal is x = 1240 - 600 = 640 and y = 818 - 300 =
    // 518.
    juce::Rectangle<int> bounds (c.left ? old.getRight() - c.width : old.getX(), c.top ? old.getBottom() - c.height : old.getY(),
                                 c.width, c.height);

    // checkBounds changes bounds in place. The 8000 x 8000 limit area is larger than either size
    // limit, so only the constrainer's own limits and aspect decide the result.
    editor.getConstrainer()->checkBounds (bounds, old, { 0, 0, 8000, 8000 }, c.top, c.left, c.bottom, c.right);

    EXPECT_EQ (bounds.getWidth(), c.expectedWidth);
    EXPECT_EQ (bounds.getHeight(), c.expectedHeight);
}

// corner_just_below shows why the expected height is 491 and not the minimum height of 490: once
// the width is held at 744, the aspect rounds the height up. corner_too_tall shows that too much
// height alone still ends at the largest size.
INSTANTIATE_TEST_SUITE_P (
    Limits, ConstrainedSize,
    ::testing::Values (ConstrainedCase{ "corner_below", 600, 300, false, false, true, true, 744, 491 },
                       ConstrainedCase{ "corner_just_below", 744, 490, false, false, true, true, 744, 491 },
                       ConstrainedCase{ "top_left_below", 600, 300, true, true, false, false, 744, 491 },
                       ConstrainedCase{ "bottom_edge_below", 1240, 300, false, false, true, false, 744, 491 },
                       ConstrainedCase{ "right_edge_below", 300, 818, false, false, false, true, 744, 491 },
                       ConstrainedCase{ "left_edge_below", 300, 818, false, true, false, false, 744, 491 },
                       ConstrainedCase{ "top_edge_below", 1240, 300, true, false, false, false, 744, 491 },
                       ConstrainedCase{ "no_edge_below", 600, 300, false, false, false, false, 744, 491 },
                       ConstrainedCase{ "corner_above", 4000, 3000, false, false, true, true, 2170, 1432 },
                       ConstrainedCase{ "corner_just_above", 2171, 1433, false, false, true, true, 2170, 1432 },
                       ConstrainedCase{ "corner_too_tall", 3000, 1500, false, false, true, true, 2170, 1432 },
                       ConstrainedCase{ "bottom_edge_above", 1240, 3000, false, false, true, false, 2170, 1432 },
                       ConstrainedCase{ "right_edge_above", 4000, 818, false, false, false, true, 2170, 1432 },
                       ConstrainedCase{ "no_edge_above", 4000, 3000, false, false, false, false, 2170, 1432 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// ---------------------------------------------------------------------------------------------
// The "UI" keys

struct StoredNavigationCase
{
    // Navigation depends on the two parameters as well as on the stored keys, so each case sets
    // both parameters before the editor opens.
    const char* name;
    bool multiband;
    bool ringOn;
    // A void entry leaves its key out of the tree, which is different from storing zero.
    juce::var module, page, band, slot; // void: no key
    int expectedModule, expectedPage, expectedBand, expectedSlot;
};

class StoredNavigation : public ::testing::TestWithParam<StoredNavigationCase>
{
protected:
    EditorHarness harness;
};

// The expected values record the corrections: module and page are clamped to 0 to 1 and 0 to 2,
// slot to 0 to 1, and a stored band is dropped to 0 without multiband. With multiband on, band 0
// becomes 2 and the band is clamped to 1 to 3.
TEST_P (StoredNavigation, IsCorrectedWhenRead)
{
    const auto& c = GetParam();
    setPlainValue (harness.processor, "multiband", c.multiband ? 1.0f : 0.0f);
    setPlainValue (harness.processor, "ringOn", c.ringOn ? 1.0f : 0.0f);
    auto ui = harness.ui();

    // The structured bindings iterate over an initializer list of std::pair<const char*,
    // juce::var>. Void values are skipped, so that key stays absent.
    for (const auto& [key, value] : { std::pair{ "module", c.module }, { "page", c.page }, { "band", c.band }, { "slot", c.slot } })
        if (!value.isVoid())
            ui.setProperty (key, value, nullptr);

    harness.open();
    const auto probe = harness.probe();

    EXPECT_EQ (probe.module(), c.expectedModule);
    EXPECT_EQ (probe.page(), c.expectedPage);
    EXPECT_EQ (probe.band(), c.expectedBand);
    EXPECT_EQ (probe.slot(), c.expectedSlot);
    // The curve index follows the module and band: module 0 adds 4 to the band, so
    // multiband_keeps_high (module 0, band 3) shows curve 7, and the ducking module shows the
    // band's own index.
    EXPECT_EQ (probe.curveEditor().getCurveIndex(), c.expectedModule == 0 ? c.expectedBand + 4 : c.expectedBand);
}

// fresh_ducking and fresh_with_ring_on show that, with no stored module, the ring parameter picks
// the starting module, and the page follows that module unless a page is stored.
INSTANTIATE_TEST_SUITE_P (
    Keys, StoredNavigation,
    ::testing::Values (
        StoredNavigationCase{ "fresh_ducking", false, false, {}, {}, {}, {}, 1, 1, 0, 0 },
        StoredNavigationCase{ "fresh_with_ring_on", false, true, {}, {}, {}, {}, 0, 0, 0, 0 },
        StoredNavigationCase{ "page_follows_stored_module", false, false, 0, {}, {}, {}, 0, 0, 0, 0 },
        StoredNavigationCase{ "out_of_range_values", false, false, 7, 9, 3, 4, 1, 2, 0, 1 },
        StoredNavigationCase{ "negative_values", false, true, -3, -1, -2, -5, 0, 0, 0, 0 },
        StoredNavigationCase{ "multiband_full_band_becomes_mid", true, false, 1, 1, 0, 1, 1, 1, 2, 1 },
        StoredNavigationCase{ "multiband_keeps_low", true, false, 1, 2, 1, 0, 1, 2, 1, 0 },
        StoredNavigationCase{ "multiband_keeps_high", true, false, 0, 0, 3, 0, 0, 0, 3, 0 },
        StoredNavigationCase{ "multiband_clamps_band", true, false, 1, 1, 12, 0, 1, 1, 3, 0 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// The stored values are all out of range. After open(), page and slot hold their corrected values
// (8 to 2, 6 to 1), while module and band keep the raw 5 and 3 exactly as stored.
TEST (EditorUiKeys, ConstructionWritesPageAndSlotButNotModuleBandOrScale)
{
    EditorHarness harness;
    auto ui = harness.ui();
    ui.setProperty ("module", 5, nullptr);
    ui.setProperty ("page", 8, nullptr);
    ui.setProperty ("band", 3, nullptr);
    ui.setProperty ("slot", 6, nullptr);

    harness.open();

    EXPECT_EQ (ui.getProperty ("page"), juce::var (2));
    EXPECT_EQ (ui.getProperty ("slot"), juce::var (1));
    EXPECT_EQ (ui.getProperty ("module"), juce::var (5));
    EXPECT_EQ (ui.getProperty ("band"), juce::var (3));
    EXPECT_FALSE (ui.hasProperty ("uiScale"));
    // Opening alone must not create the keys for scale or link; they appear only after a resize or
    // a toggle.
    EXPECT_FALSE (ui.hasProperty ("linkBands"));
}

// A stored link must reach both the button's toggle state and the flag the curve editor reads.
TEST (EditorUiKeys, StoredLinkReachesTheButtonAndTheCurveEditor)
{
    EditorHarness harness;
    harness.ui().setProperty ("linkBands", true, nullptr);
    harness.open();
    const auto probe = harness.probe();

    EXPECT_TRUE (probe.as<juce::TextButton> ("linkButton").getToggleState());
    EXPECT_TRUE (probe.curveEditor().linked);
}

// ---------------------------------------------------------------------------------------------
// Resizing

TEST (EditorResize, HostResizeBeforeShowingOnlyRescalesAndStoresTheScale)
{
    // The editor is never added to the desktop here, which is the case when a host sizes the
    // editor before showing it.
    EditorHarness harness;
    auto& editor = harness.open();
    const auto probe = harness.probe();

    editor.setSize (1488, 982);

    EXPECT_FALSE (probe.liveResizing());
    EXPECT_TRUE (probe.contentView().isVisible());
    EXPECT_FLOAT_EQ (probe.contentView().getTransform().mat00, 1.2f);
    // The stored scale is compared as the float ratio widened to double, so it must be written
    // from float arithmetic, not recomputed in double.
    EXPECT_DOUBLE_EQ ((double) harness.ui().getProperty ("uiScale"), (double) (1488.0f / 1240.0f));
}

// Calls only the editor's own paint and not its children's, into a transparent image the editor's
// size, to show what lies behind the canvas: the stretched snapshot or the plain background.
juce::Image paintEditorAlone (QuorpSidechainEditor& editor)
{
    juce::Image picture (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (picture);
    editor.paint (g);
    return picture;
}

// The window is on screen here, so a resize enters the live mode: the canvas is hidden, the scope
// timer stops, the transform stays at 1.0 and no scale is stored until the size settles.
TEST_F (ShowingEditorTest, UserResizeShowsTheSnapshotUntilTheSizeSettles)
{
    const auto probe = harness.probe();
    ASSERT_TRUE (pumpUntil ([&]
                            { return probe.resizeSnapshot().isValid(); }))
        << "a snapshot is made ahead of the first resize";
    EXPECT_EQ (probe.resizeSnapshot().getWidth(), 1240);

    editor->setSize (1488, 982);

    EXPECT_TRUE (probe.liveResizing());
    EXPECT_FALSE (probe.contentView().isVisible());
    EXPECT_FALSE (probe.vhsScreen().isTimerRunning());
    EXPECT_FLOAT_EQ (probe.contentView().getTransform().mat00, 1.0f);
    EXPECT_FALSE (harness.ui().hasProperty ("uiScale"));

    // The snapshot is stretched over the window instead of the plain background: the header
    // strip's panel shows where it would be at the new scale.
    const auto stretched = paintEditorAlone (*editor);
    // Only the green channel is compared, with a tolerance of 6, because a stretched image is
    // resampled and need not match the panel colour exactly.
    EXPECT_LE (std::abs (stretched.getPixelAt (720, 84).getGreen() - lu::FixedColours::panel.getGreen()), 6);

    // A drag is a stream of size changes, each one restarting the settle time: the canvas
    // stays hidden for longer than one settle time.
    for (int step = 0; step < 12; ++step)
    {
        // Twelve steps, 25 ms apart, alternate between 1364 x 900 and 1488 x 982. The last step
        // (step 11, odd) leaves 1488 x 982, so the settled scale must be 1.2.
        editor->setSize (step % 2 == 0 ? 1364 : 1488, step % 2 == 0 ? 900 : 982);
        pumpMessages (25);
    }

    EXPECT_TRUE (probe.liveResizing());

    // After settling, the snapshot is released, so the same pixel shows the plain background
    // again.
    ASSERT_TRUE (pumpUntil ([&]
                            { return !probe.liveResizing(); }));
    EXPECT_TRUE (probe.contentView().isVisible());
    EXPECT_TRUE (probe.vhsScreen().isTimerRunning());
    EXPECT_FLOAT_EQ (probe.contentView().getTransform().mat00, 1.2f);
    EXPECT_DOUBLE_EQ ((double) harness.ui().getProperty ("uiScale"), (double) (1488.0f / 1240.0f));
    EXPECT_FALSE (probe.resizeSnapshot().isValid());
    EXPECT_EQ (paintEditorAlone (*editor).getPixelAt (720, 84), lu::Palette::background);

    // The new snapshot is taken at the settled size of 1488, not the design size, so the next drag
    // starts from the current look.
    ASSERT_TRUE (pumpUntil ([&]
                            { return probe.resizeSnapshot().isValid(); }))
        << "a fresh snapshot follows the end of a resize";
    EXPECT_EQ (probe.resizeSnapshot().getWidth(), 1488);
}

// This check runs right after SetUp, before any message is pumped, so the snapshot made ahead of
// time cannot exist yet.
TEST_F (ShowingEditorTest, FirstResizeWithoutASnapshotMakesOneOnTheSpot)
{
    const auto probe = harness.probe();
    ASSERT_FALSE (probe.resizeSnapshot().isValid());

    // 992 x 654 is a scale of 0.8, so the editor must make its snapshot synchronously inside this
    // resize.
    editor->setSize (992, 654);

    EXPECT_TRUE (probe.liveResizing());
    ASSERT_TRUE (probe.resizeSnapshot().isValid());
    // The snapshot is at least the design width even when the window is smaller.
    EXPECT_EQ (probe.resizeSnapshot().getWidth(), 1240) << "never below the design size";
}

// Copies of a juce::Image share their pixel data, so comparing the pixel data pointers tells
// whether the editor replaced the snapshot image, not whether its pixels changed.
TEST_F (ShowingEditorTest, AMouseUpOnAControlRefreshesTheSnapshotLater)
{
    const auto probe = harness.probe();
    ASSERT_TRUE (pumpUntil ([&]
                            { return probe.resizeSnapshot().isValid(); }));
    const auto before = probe.resizeSnapshot();

    // The click moves to page 2, which changes what a new snapshot would show.
    click ("fineButton");
    ASSERT_EQ (probe.page(), 2);

    pumpMessages (250);
    EXPECT_EQ (probe.resizeSnapshot().getPixelData(), before.getPixelData()) << "not at once: 600 ms later";
    EXPECT_TRUE (pumpUntil ([&]
                            { return probe.resizeSnapshot().getPixelData() != before.getPixelData(); }));
}

// With the system's own pointer: the button state the editor asks for is the real one. The test
// runs on a display of its own (see CMakeLists.txt), where no other window is in the pointer's way.
class SystemPointer : public ShowingEditorTest
{
};

// The editor is moved on screen so the system pointer can reach its corner. Press, drag and
// release go through the window system instead of through handleMouseEvent.
TEST_F (SystemPointer, AHeldMouseButtonOnTheCornerKeepsTheSnapshotUntilReleased)
{
    RealPointer pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "the X server has no XTEST extension";
    const auto probe = harness.probe();
    editor->setTopLeftPosition (100, 100);
    pumpMessages (100);

    // Five pixels in from the bottom-right corner of the 1240 x 818 window, inside the corner
    // resizer.
    const auto corner = editor->localPointToGlobal (juce::Point<int> (1235, 813));
    pointer.moveTo (corner);
    pumpMessages (50);
    pointer.pressLeft();
    pumpMessages (50);
    // 124 to the right is a tenth of the design width, so the width should reach about 1364, a
    // scale of 1.1.
    pointer.moveTo (corner + juce::Point<int> (124, 82));
    ASSERT_TRUE (pumpUntil ([&]
                            { return editor->getWidth() != 1240; }))
        << "the corner did not follow the pointer";

    const auto width = editor->getWidth();
    EXPECT_NEAR (width, 1364, 2);
    EXPECT_NEAR ((double) width / editor->getHeight(), 1240.0 / 818.0, 0.002) << "the corner keeps the aspect";
    EXPECT_TRUE (probe.liveResizing());

    // No size change arrives during this wait. The live mode must continue because the button is
    // still held, not because sizes keep coming.
    pumpMessages (450);
    EXPECT_TRUE (probe.liveResizing()) << "held without moving";
    EXPECT_FALSE (probe.contentView().isVisible());

    pointer.releaseLeft();
    EXPECT_TRUE (pumpUntil ([&]
                            { return !probe.liveResizing(); }));
    EXPECT_TRUE (probe.contentView().isVisible());
    // The stored scale is the final width over 1240 in float, for example 1364 / 1240 = 1.1.
    EXPECT_DOUBLE_EQ ((double) harness.ui().getProperty ("uiScale"), (double) ((float) width / 1240.0f));
}

// ---------------------------------------------------------------------------------------------
// State restore while open

/** A transparent component that counts how often it is painted: placed over a view, it shows
    whether the view was repainted. */
struct PaintCounter : public juce::Component
{
    // Clicks pass through the counter to the view underneath, so it changes nothing the view
    // handles.
    PaintCounter()
    {
        setInterceptsMouseClicks (false, false);
    }

    // Because it covers the whole view, any repaint of the view's area also paints this child, and
    // the count goes up.
    void paint (juce::Graphics&) override { ++paints; }

    int paints = 0;
};

// The navigation set here differs from the stored one (module 1, page 1, band 1, slot 1), so a
// restore that applied the stored navigation would change all three checks below.
TEST_F (ShowingEditorTest, StateRestoreRedrawsTheCurveViewAndScopeButKeepsTheNavigation)
{
    const auto probe = harness.probe();
    setPlainValue (harness.processor, "multiband", 1.0f);
    // Runs the editor's timer step once so it takes in the multiband change before band 3 is
    // chosen.
    probe.tick();
    probe.setModule (0);
    probe.setBand (3);
    probe.setPage (2);

    // A state saved elsewhere with other navigation and another curve.
    QuorpSidechainProcessor other;
    setPlainValue (other, "multiband", 1.0f);
    auto otherUi = other.apvts.state.getOrCreateChildWithName ("UI", nullptr);
    // setProperty returns the tree, which allows the calls to be chained.
    otherUi.setProperty ("module", 1, nullptr).setProperty ("page", 1, nullptr).setProperty ("band", 1, nullptr).setProperty ("slot", 1, nullptr);
    // Curve 7 is the one module 0 with band 3 shows, so the restored curve lands in the curve
    // editor's current view.
    other.setCurve (7, 0, { { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } });
    juce::MemoryBlock saved;
    other.getStateInformation (saved);

    PaintCounter curveProbe, scopeProbe;
    probe.curveEditor().addAndMakeVisible (curveProbe);
    curveProbe.setBounds (probe.curveEditor().getLocalBounds());
    probe.vhsScreen().addAndMakeVisible (scopeProbe);
    scopeProbe.setBounds (probe.vhsScreen().getLocalBounds());
    probe.vhsScreen().stopTimer(); // the views' own animation would repaint them too
    probe.curveEditor().stopTimer();
    ASSERT_TRUE (pumpUntil ([&]
                            { return curveProbe.paints > 0 && scopeProbe.paints > 0; }))
        << "the window's first paint";

    // Once the window has been painted and exposed, nothing repaints the views by itself.
    const auto quietFor200Ms = [&]
    {
        curveProbe.paints = scopeProbe.paints = 0;
        pumpMessages (200);
        return curveProbe.paints == 0 && scopeProbe.paints == 0;
    };
    ASSERT_TRUE (pumpUntil (quietFor200Ms));

    // Called on the message thread while the editor is open. The repaints below must follow from
    // the restore, since both views were quiet before it.
    harness.processor.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_TRUE (pumpUntil ([&]
                            { return curveProbe.paints > 0 && scopeProbe.paints > 0; }));
    EXPECT_EQ (probe.module(), 0);
    EXPECT_EQ (probe.band(), 3);
    EXPECT_EQ (probe.page(), 2);
    EXPECT_EQ (probe.curveEditor().getCurveIndex(), 7);
    // The restore replaced the processor's curve data, while the navigation checks above show the
    // editor kept its own position.
    EXPECT_EQ (harness.processor.curves[7][0], (Curve{ { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } }));
}

// Each round closes the editor straight after a restore, then pumps 50 ms so any posted calls run
// after the editor is gone.
TEST (EditorStateRestore, ClosingRightAfterARestoreIsSafe)
{
    EditorHarness harness;
    QuorpSidechainProcessor other;
    juce::MemoryBlock saved;
    other.getStateInformation (saved);

    for (int round = 0; round < 3; ++round)
    {
        harness.open();
        harness.processor.setStateInformation (saved.getData(), (int) saved.getSize());
        harness.close();
        pumpMessages (50);
    }

    // An editor opened afterwards still works after the next restore.
    harness.open();
    harness.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    pumpMessages (50);
    // The final restore is followed by a pump, so the editor must still answer for its state after
    // anything the restore posted has run.
    EXPECT_EQ (harness.probe().module(), 1);
}

// ---------------------------------------------------------------------------------------------
// Destruction

/** Moves every attached parameter while any attached control is being destroyed: an attachment
    still alive at that moment would write into its dying control. */
class ParameterShaker : public juce::ComponentListener
{
public:
    // For a lu::Knob the inner slider is watched instead of the knob itself, so the parameter
    // change happens while that slider is dying.
    ParameterShaker (QuorpSidechainProcessor& processorToShake, const EditorProbe& probe)
        : processor (processorToShake)
    {
        for (const auto& [name, component] : probe.controls())
        {
            juce::Component* watched = component;

            if (auto* knob = dynamic_cast<lu::Knob*> (component))
                watched = &knob->slider;

            watched->addComponentListener (this);
            this->watched.insert (watched);
        }
    }

    // Unregisters first, so no further callbacks arrive for this component. Then the value flips
    // between 0 and 1, starting at 1, and every parameter is set to it and reported to the host.
    void componentBeingDeleted (juce::Component& component) override
    {
        component.removeComponentListener (this);
        watched.erase (&component);
        ++deletions;
        value = 1.0f - value;

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (value);
    }

    // Holds the components not yet deleted. A pointer listed twice would be counted only once.
    std::set<juce::Component*> watched;
    int deletions = 0;

private:
    QuorpSidechainProcessor& processor;
    float value = 0.0f;
};

// With each watched component listening just once, the deletion count should match the set's size
// and the set should end empty.
TEST (EditorDestruction, EveryAttachmentIsGoneBeforeItsControl)
{
    EditorHarness harness;
    harness.open();
    ParameterShaker shaker (harness.processor, harness.probe());
    // Recorded before close(), because each deletion removes its entry from the set.
    const auto watchedControls = (int) shaker.watched.size();

    harness.close();

    EXPECT_EQ (shaker.deletions, watchedControls);
    EXPECT_TRUE (shaker.watched.empty());
}

// Two editors are open at once, so the look and feel is shared between them rather than owned by
// either one.
TEST (EditorDestruction, TheSharedLookAndFeelOutlivesTheEditorAndGoesWithTheLast)
{
    {
        EditorHarness first, second;
        first.open();
        second.open();
        auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
        EXPECT_NE (dynamic_cast<lu::LucellLookAndFeel*> (shared), nullptr);

        first.close();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    }

    // Both harnesses have gone out of scope, and their destructors closed the second editor, so no
    // editor remains and the default look and feel must be something else.
    EXPECT_EQ (dynamic_cast<lu::LucellLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

} // namespace
