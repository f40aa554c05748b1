#include "CurveEditorFixture.h"

#include <set>
#include <utility>

// Which of the sixteen curves an edit reaches: the edited one, or under LINK the three band
// curves of its module in its slot, never from the full band.

namespace
{
using namespace curvetest;

using CurveId = std::pair<int, int>; // curve index, slot

struct LinkCase
{
    const char* name;
    int curveIndex, requestedSlot;
    bool linked;
    std::set<CurveId> expectedChanged;
};

class Linking : public CurveEditorFixture,
                public ::testing::WithParamInterface<LinkCase>
{
};

// One double-click on empty space adds a point: a single edit, told to the host once however
// many curves it reaches. Every other list, and every other table, stays as it was.
TEST_P (Linking, AnEditReachesTheLinkedCurvesOnly)
{
    const auto& c = GetParam();
    editor.setTarget (c.curveIndex, c.requestedSlot);
    editor.linked = c.linked;
    const auto before = processor.curves;

    doubleClick (editor.toScreen (0.8f, 0.5f));

    auto expected = before[c.curveIndex][editor.getSlot()];
    expected.insert (expected.end() - 1, { 0.8f, 0.5f, 0.0f });

    for (int index = 0; index < CurveSet::numCurveIndices; ++index)
    {
        for (int slot = 0; slot < CurveSet::numSlots; ++slot)
        {
            const auto changed = c.expectedChanged.count ({ index, slot }) > 0;
            const auto& now = curve (index, slot);
            EXPECT_EQ (now.size(), changed ? expected.size() : before[index][(size_t) slot].size()) << index << "/" << slot;

            if (changed)
                EXPECT_NEAR (now[now.size() - 2].x, 0.8f, 1.0e-5f) << index << "/" << slot;
            else
                EXPECT_EQ (now, before[index][(size_t) slot]) << index << "/" << slot;

            if (index < CurveSet::firstRingIndex || slot == 0)
                EXPECT_EQ (playedTable (processor, index, slot), rendering (now)) << index << "/" << slot;
        }
    }

    EXPECT_EQ (notifications.stateChanges, 1);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, Linking,
    ::testing::Values (
        LinkCase{ "DuckingBandTwoSlotBLinked", 2, 1, true, { { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        LinkCase{ "DuckingBandOneSlotALinked", 1, 0, true, { { 1, 0 }, { 2, 0 }, { 3, 0 } } },
        LinkCase{ "DuckingBandTwoUnlinked", 2, 1, false, { { 2, 1 } } },
        LinkCase{ "DuckingFullBandIsNeverLinked", 0, 0, true, { { 0, 0 } } },
        LinkCase{ "RingBandOneLinked", 5, 0, true, { { 5, 0 }, { 6, 0 }, { 7, 0 } } },
        LinkCase{ "RingFullBandIsNeverLinked", 4, 0, true, { { 4, 0 } } },
        LinkCase{ "RingAskedForSlotBEditsSlotA", 5, 1, false, { { 5, 0 } } }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// A drag under LINK writes all three bands on every step and tells the host once.
TEST_F (CurveEditorFixture, ALinkedDragMovesThreeBandsTogether)
{
    editor.setTarget (3, 0);
    editor.linked = true;

    press (pointOnScreen (1));
    dragTo (editor.toScreen (0.4f, 0.7f));

    for (int band = 1; band <= 3; ++band)
    {
        EXPECT_NEAR (curve (band, 0)[1].x, 0.4f, 1.0e-5f) << "band " << band;
        EXPECT_EQ (playedTable (processor, band, 0), rendering (curve (band, 0))) << "band " << band;
    }

    release();
    EXPECT_EQ (notifications.stateChanges, 1);
    EXPECT_NEAR (curve (0, 0)[1].x, 0.5f, 1.0e-7f);
}

} // namespace
