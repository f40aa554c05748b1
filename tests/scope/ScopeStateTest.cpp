// The scope's two keys in the "UI" tree: read at construction and by reloadUiState, written by
// the gestures, and saved and restored with the plug-in state.
#include "ScopeTestSupport.h"

#include <limits>

using namespace scopetest;

namespace
{
// The processor's whole state as getStateInformation writes it, later handed to
// setStateInformation on other instances.
juce::MemoryBlock savedState (QuorpSidechainProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

TEST (ScopeState, ANewScopeReadsBothKeysAndKeepsAStoredShiftAsItIs)
{
    ScopeRig rig;
    // Two and a half bars: the stored value keeps all of it, while the view shows only the half
    // bar left over, 2048 columns.
    const double beyondTheBar = 2.5 * rig.barMs();
    rig.ui().setProperty ("scSplitView", true, nullptr);
    rig.ui().setProperty ("barShiftMs", beyondTheBar, nullptr);

    // Replaces the screen that the rig's constructor built, so that the keys set just above are
    // read at construction.
    rig.makeScreen();

    EXPECT_TRUE (rig.screen->isSplitView());
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), beyondTheBar);
    EXPECT_FLOAT_EQ (rig.screen->shiftColumns(), 2048.0f); // shown modulo the bar
}

TEST (ScopeState, WithoutTheKeysTheScopeIsUnshiftedOverlay)
{
    ScopeRig rig;
    // After the UI child is gone, the new screen must still come up unshifted in overlay, and the
    // tree must hold a UI child again.
    rig.processor->apvts.state.removeChild (rig.processor->apvts.state.getChildWithName ("UI"), nullptr);
    rig.makeScreen();

    EXPECT_FALSE (rig.screen->isSplitView());
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 0.0);
    EXPECT_TRUE (rig.processor->apvts.state.getChildWithName ("UI").isValid());
}

TEST (ScopeState, BothKeysTravelWithThePluginState)
{
    ScopeRig source;
    source.screen->setShiftMs (0.375 * source.barMs());
    source.ui().setProperty ("scSplitView", true, nullptr);
    const auto block = savedState (*source.processor);

    // A fresh instance opened on the restored state, and one whose scope was already open.
    ScopeRig restored, alreadyOpen;
    restored.processor->setStateInformation (block.getData(), (int) block.getSize());
    restored.makeScreen();
    // This instance keeps the screen built before the restore, so only reloadUiState can bring the
    // restored keys into it.
    alreadyOpen.processor->setStateInformation (block.getData(), (int) block.getSize());
    alreadyOpen.screen->reloadUiState();

    for (auto* rig : { &restored, &alreadyOpen })
    {
        EXPECT_TRUE (rig->screen->isSplitView());
        EXPECT_DOUBLE_EQ (rig->screen->getShiftMs(), 0.375 * source.barMs());
    }
}

TEST (ScopeState, ReloadTakesBothKeysBackAndTellsNobody)
{
    ScopeRig rig;
    HostNotifications notifications{ *rig.processor };
    // The screen first holds 100 ms, so that the 250 ms written straight into the tree can only
    // come from the reload.
    rig.screen->setShiftMs (100.0);
    rig.ui().setProperty ("barShiftMs", 250.0, nullptr);
    rig.ui().setProperty ("scSplitView", true, nullptr);

    rig.screen->reloadUiState();

    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 250.0);
    EXPECT_TRUE (rig.screen->isSplitView());
    // A reload must not report a state change to the host.
    EXPECT_EQ (notifications.stateChanges, 0);
}

// A shift that is not a number would make every later shift one as well.
TEST (ScopeState, AStoredShiftThatIsNotANumberCountsAsNone)
{
    ScopeRig rig;
    // Neither a NaN read at construction nor a stored string that is not a usable number may reach
    // the shift; both give 0.
    rig.ui().setProperty ("barShiftMs", std::numeric_limits<double>::quiet_NaN(), nullptr);
    rig.makeScreen();
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 0.0);

    rig.ui().setProperty ("barShiftMs", "inf", nullptr);
    rig.screen->reloadUiState();
    EXPECT_DOUBLE_EQ (rig.screen->getShiftMs(), 0.0);
}

struct WrapCase
{
    double barsIn;
    double barsOut;
};

class ShiftWrap : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P (ShiftWrap, SetShiftWrapsIntoOneBarAndStoresIt)
{
    ScopeRig rig;
    rig.screen->setShiftMs (GetParam().barsIn * rig.barMs());

    // The shift wraps into one bar, from zero up to but not including a full bar: -0.25 bars gives
    // 0.75, exactly one bar gives 0, and -1e-18 bars gives 0 rather than a value just under one
    // bar.
    EXPECT_NEAR (rig.screen->getShiftMs() / rig.barMs(), GetParam().barsOut, 1.0e-12);
    // The wrapped value, not the one passed in, is what the UI tree stores.
    EXPECT_DOUBLE_EQ ((double) rig.ui().getProperty ("barShiftMs"), rig.screen->getShiftMs());
}

INSTANTIATE_TEST_SUITE_P (Shifts, ShiftWrap,
                          ::testing::Values (WrapCase{ 0.25, 0.25 }, WrapCase{ 1.25, 0.25 }, WrapCase{ -0.25, 0.75 },
                                             WrapCase{ -2.25, 0.75 }, WrapCase{ 1.0, 0.0 }, WrapCase{ -1.0e-18, 0.0 }));
