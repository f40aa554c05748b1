// The PRESETS menu and the A>B / B>A copy: which curves they write, with LINK, for the ring curve
// and the ducking slots, and that the host hears of each change once.
#include "EditorProbe.h"

#include "HostNotifications.h"
#include "ProcessorTestHelpers.h"
#include "editor/PresetShapes.h"
#include "processor/curves/CurveSanitising.h"
#include "processor/curves/CurveTable.h"
#include "processor/curves/DefaultCurves.h"

#include <gtest/gtest.h>

namespace
{
// The ten presets in menu order as (name, points), built once. The tests compare the editor's
// output with these exactly, so a change to a preset shape has to be made here as well.
const std::vector<std::pair<const char*, Curve>>& expectedShapes()
{
    static const std::vector<std::pair<const char*, Curve>> shapes{
        { "Classic Pump", { { 0, 0, 0 }, { 0.5f, 1, 0.6f }, { 1, 1, 0 } } },
        { "Hard Cut", { { 0, 0, 0 }, { 0.3f, 0, 0 }, { 0.36f, 1, 0 }, { 1, 1, 0 } } },
        { "Soft Duck", { { 0, 0.35f, 0 }, { 0.7f, 1, 0.3f }, { 1, 1, 0 } } },
        { "Pluck", { { 0, 0, 0 }, { 0.15f, 1, 0.8f }, { 1, 1, 0 } } },
        { "Long Swell", { { 0, 0, 0 }, { 0.95f, 1, -0.5f }, { 1, 1, 0 } } },
        { "Double Tap", { { 0, 0, 0 }, { 0.2f, 1, 0.7f }, { 0.26f, 0.15f, 0 }, { 0.55f, 1, 0.7f }, { 1, 1, 0 } } },
        { "Stutter 1/4", { { 0, 0, 0 }, { 0.12f, 0, 0 }, { 0.125f, 1, 0 }, { 0.25f, 1, 0 }, { 0.255f, 0, 0 }, { 0.37f, 0, 0 }, { 0.375f, 1, 0 }, { 1, 1, 0 } } },
        { "Trance Gate", { { 0, 0, 0 }, { 0.03f, 1, 0 }, { 0.55f, 1, 0 }, { 0.6f, 0, 0 }, { 1, 0, 0 } } },
        { "Reverse Pump", { { 0, 1, 0 }, { 0.85f, 0, -0.6f }, { 0.9f, 1, 0 }, { 1, 1, 0 } } },
        { "Flat (off)", { { 0, 1, 0 }, { 1, 1, 0 } } },
    };
    return shapes;
}

// Takes the curve by value and replaces each y with 1 - y, leaving x and the third field as they
// are. For example, Flat (off) at y 1 becomes y 0, which is the ring curve
// FlatOffIsOneForDuckingAndZeroForRing expects.
Curve flippedVertically (Curve points)
{
    for (auto& p : points)
        p.y = 1.0f - p.y;

    return points;
}

TEST (PresetShapes, AreTheTenNamedShapesInMenuOrder)
{
    const auto& names = getPresetNames();
    ASSERT_EQ (names.size(), 10);

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (names[i], juce::String (expectedShapes()[(size_t) i].first));
        EXPECT_EQ (makePresetShape (i), expectedShapes()[(size_t) i].second) << i;
    }
}

// Indices -1, 10 and 1000 are out of range and must fall back to shape 0. Shapes 0 and 2 must
// equal the sanitised default ducking curves A and B.
TEST (PresetShapes, AnyOtherIndexGivesTheClassicPumpAndTwoShapesAreTheDefaults)
{
    for (const auto index : { -1, 10, 1000 })
        EXPECT_EQ (makePresetShape (index), expectedShapes()[0].second) << index;

    EXPECT_EQ (makePresetShape (0), sanitiseCurve (makeDefaultDuckCurveA()));
    EXPECT_EQ (makePresetShape (2), sanitiseCurve (makeDefaultDuckCurveB()));
}

// SetUp opens the editor and copies every curve into `before`, so changedCurves can report exactly
// which (index, slot) pairs a test touched. notices counts the state changes the host hears.
class PresetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.open();
        before = harness.processor.curves;
    }

    // Menu item IDs are one-based: preset index i is item i + 1, so pick(8) chooses Trance Gate at
    // index 7. The synchronous notification means the curve is written before pick returns.
    void pick (int itemId) { harness.probe().as<juce::ComboBox> ("presetBox").setSelectedId (itemId, juce::sendNotificationSync); }

    /** The curves that changed since the fixture was set up, as (index, slot). */
    std::vector<std::pair<int, int>> changedCurves() const
    {
        std::vector<std::pair<int, int>> changed;

        // Scanning index-major and then slot gives a list sorted by (index, slot), so tests can
        // compare it with literal vectors.
        for (int i = 0; i < CurveSet::numCurveIndices; ++i)
            for (int s = 0; s < CurveSet::numSlots; ++s)
                if (harness.processor.curves[i][(size_t) s] != before[i][(size_t) s])
                    changed.emplace_back (i, s);

        return changed;
    }

    const Curve& curve (int index, int slot) const { return harness.processor.curves[index][(size_t) slot]; }

    EditorHarness harness;
    // Declared after harness so that it is built on an already constructed processor.
    HostNotifications notices{ harness.processor };
    CurveSet before;
};

class EveryPreset : public PresetFixture,
                    public ::testing::WithParamInterface<int>
{
};

// With slot 1 selected the preset must land only in curve 0 slot 1, with a single state change.
TEST_P (EveryPreset, GoesIntoTheDuckingCurveOfTheEditedSlot)
{
    const auto index = GetParam();
    harness.probe().setSlot (1);

    pick (index + 1);

    EXPECT_EQ (curve (0, 1), expectedShapes()[(size_t) index].second);
    EXPECT_EQ (curve (0, 0), before[0][0]);
    EXPECT_EQ (notices.stateChanges, 1);

    // Fails when more than one curve changed, or when the one that changed is not (0, 1).
    if (changedCurves().size() > 1 || (changedCurves().size() == 1 && changedCurves()[0] != std::pair{ 0, 1 }))
        ADD_FAILURE() << "another curve changed";
}

// Module 0 edits the ring curve, index 4. The preset goes flipped into slot 0 even though slot 1
// is selected, and the ducking slot B curve is left alone.
TEST_P (EveryPreset, GoesInvertedIntoTheRingCurveWhateverTheSlot)
{
    const auto index = GetParam();
    const auto probe = harness.probe();
    probe.setSlot (1);
    probe.setModule (0);

    pick (index + 1);

    EXPECT_EQ (curve (4, 0), flippedVertically (expectedShapes()[(size_t) index].second));
    EXPECT_EQ (curve (4, 1), before[4][1]);
    EXPECT_EQ (curve (0, 1), before[0][1]);
    EXPECT_EQ (notices.stateChanges, 1);
}

// Runs both tests for preset indices 0 to 9.
INSTANTIATE_TEST_SUITE_P (Shapes, EveryPreset, ::testing::Range (0, 10));

// The same item is picked once for ducking and once for ring; the two results are mirror images.
TEST_F (PresetFixture, FlatOffIsOneForDuckingAndZeroForRing)
{
    pick (10);
    harness.probe().setModule (0);
    pick (10);

    EXPECT_EQ (curve (0, 0), (Curve{ { 0, 1, 0 }, { 1, 1, 0 } }));
    EXPECT_EQ (curve (4, 0), (Curve{ { 0, 0, 0 }, { 1, 0, 0 } }));
}

// Multiband on puts the editor on band 2 after the tick. With link on, item 4 (Pluck, index 3)
// goes to slot 0 of bands 1 to 3, and the ring bands are indices 5 to 7 (band + 4), while
// full-band ring index 4 stays as it was.
TEST_F (PresetFixture, WithLinkABandPresetGoesToAllThreeBands)
{
    setPlainValue (harness.processor, "multiband", 1.0f);
    const auto probe = harness.probe();
    probe.tick();
    ASSERT_EQ (probe.band(), 2);
    probe.as<juce::Button> ("linkButton").setToggleState (true, juce::sendNotificationSync);

    pick (4);

    const auto pluck = expectedShapes()[3].second;
    EXPECT_EQ (changedCurves(), (std::vector<std::pair<int, int>>{ { 1, 0 }, { 2, 0 }, { 3, 0 } }));
    for (int band = 1; band <= 3; ++band)
        EXPECT_EQ (curve (band, 0), pluck) << band;
    EXPECT_EQ (notices.stateChanges, 1);

    probe.setModule (0);
    pick (4);
    for (int band = 1; band <= 3; ++band)
        EXPECT_EQ (curve (band + 4, 0), flippedVertically (pluck)) << band;
    EXPECT_EQ (curve (4, 0), before[4][0]);
}

TEST_F (PresetFixture, WithLinkTheFullBandGetsItAlone)
{
    const auto probe = harness.probe();
    probe.as<juce::Button> ("linkButton").setToggleState (true, juce::sendNotificationSync);
    ASSERT_EQ (probe.band(), 0);

    // Item 2 goes only to (0, 0): link has no other band to reach from band 0.
    pick (2);

    EXPECT_EQ (changedCurves(), (std::vector<std::pair<int, int>>{ { 0, 0 } }));
}

TEST_F (PresetFixture, PickingTheSameShapeTwiceAppliesItTwice)
{
    auto& box = harness.probe().as<juce::ComboBox> ("presetBox");

    // After a pick the box returns to ID 0, so selecting item 8 again is still a change and
    // applies the shape a second time.
    pick (8);
    EXPECT_EQ (box.getSelectedId(), 0) << "the menu shows PRESETS again";
    harness.processor.setCurve (0, 0, { { 0, 0.5f, 0 }, { 1, 0.5f, 0 } });

    pick (8);
    EXPECT_EQ (curve (0, 0), expectedShapes()[7].second);
    EXPECT_EQ (notices.stateChanges, 2);
}

TEST_F (PresetFixture, ThePublishedTableFollowsThePreset)
{
    pick (10); // flat at 1: no ducking anywhere

    const auto& table = harness.processor.engine.tables[curveTableIndex (0, 0)];
    // Reads whichever buffer the engine has marked published. Flat at 1 must read 1 at the first
    // entry and at the middle one.
    const auto* values = table.buffers[table.published.load()];
    EXPECT_FLOAT_EQ (values[0], 1.0f);
    EXPECT_FLOAT_EQ (values[CurveTable::size / 2], 1.0f);
}

TEST_F (PresetFixture, CopyTakesTheEditedSlotToTheOtherOneOfThisBandOnly)
{
    const auto probe = harness.probe();
    pick (6); // Double Tap into A

    // The copy reaches the processor asynchronously, so the test pumps until the expected state
    // change count arrives before checking.
    probe.as<juce::Button> ("copyButton").triggerClick();
    ASSERT_TRUE (pumpUntil ([&]
                            { return notices.stateChanges == 2; }));

    EXPECT_EQ (curve (0, 1), curve (0, 0));
    EXPECT_EQ (curve (0, 1), expectedShapes()[5].second);
    EXPECT_EQ (notices.stateChanges, 2);

    probe.setSlot (1);
    harness.processor.setCurve (0, 1, expectedShapes()[4].second);
    probe.as<juce::Button> ("copyButton").triggerClick();
    ASSERT_TRUE (pumpUntil ([&]
                            { return notices.stateChanges == 3; }));

    // The copy now runs in the other direction: slot 1 is selected, so B is copied into A.
    EXPECT_EQ (curve (0, 0), expectedShapes()[4].second) << "B>A";
    EXPECT_EQ (notices.stateChanges, 3);
    EXPECT_EQ (changedCurves(), (std::vector<std::pair<int, int>>{ { 0, 0 }, { 0, 1 } }));
}

TEST_F (PresetFixture, CopyIgnoresLinkAndTouchesOnlyTheEditedBand)
{
    setPlainValue (harness.processor, "multiband", 1.0f);
    const auto probe = harness.probe();
    probe.tick();
    probe.as<juce::Button> ("linkButton").setToggleState (true, juce::sendNotificationSync);
    harness.processor.setCurve (2, 0, expectedShapes()[1].second);
    // Snapshot taken again after the setup so that only the copy shows up in changedCurves.
    before = harness.processor.curves;

    probe.as<juce::Button> ("copyButton").triggerClick();
    ASSERT_TRUE (pumpUntil ([&]
                            { return notices.stateChanges == 1; }));

    EXPECT_EQ (changedCurves(), (std::vector<std::pair<int, int>>{ { 2, 1 } }));
    EXPECT_EQ (curve (2, 1), expectedShapes()[1].second);
}

} // namespace
