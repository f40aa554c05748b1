/*
 * Checks the processor's store of curves together with the tables the engine plays from them. A
 * new processor holds default duck curves A and B in the two slots of indices 0 to 3, and the ring
 * curve in both slots of indices 4 to 7. setCurve replaces one list and re-renders only its table.
 * It refuses indices or slots outside the set and refuses empty lists.
 */
#include "CurveTestHelpers.h"

#include "processor/curves/DefaultCurves.h"

namespace
{
TEST (ProcessorCurves, NewInstanceHoldsAndPlaysTheDefaultCurves)
{
    QuorpSidechainProcessor processor;

    for (int band = 0; band < 4; ++band)
    {
        EXPECT_EQ (processor.curves[band][0], makeDefaultDuckCurveA());
        EXPECT_EQ (processor.curves[band][1], makeDefaultDuckCurveB());
        EXPECT_EQ (playedTable (processor, band, 0), rendering (makeDefaultDuckCurveA())) << "band " << band;
        EXPECT_EQ (playedTable (processor, band, 1), rendering (makeDefaultDuckCurveB())) << "band " << band;

        // Each band's ring curves sit four indices above its duck curves, so band 2 uses index 6.
        const auto ring = 4 + band;
        EXPECT_EQ (processor.curves[ring][0], makeDefaultRingCurve());
        EXPECT_EQ (processor.curves[ring][1], makeDefaultRingCurve());
        EXPECT_EQ (playedTable (processor, ring, 0), rendering (makeDefaultRingCurve())) << "band " << band;
    }
}

TEST (ProcessorCurves, SetCurveReplacesOneListAndItsTableOnly)
{
    QuorpSidechainProcessor processor;
    // The three points give a curve unlike every default, so a change to any other list or table
    // would show.
    const Curve bumped{ { 0, 0.2f, 0 }, { 0.3f, 0.9f, -0.5f }, { 1, 0.4f, 0.25f } };
    const auto before = processor.curves;

    processor.setCurve (2, 1, bumped);

    EXPECT_EQ (processor.curves[2][1], bumped);
    EXPECT_EQ (playedTable (processor, 2, 1), rendering (bumped));

    // Every list except index 2, slot 1 must still equal the copy taken before the call.
    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
        for (size_t s = 0; s < CurveSet::numSlots; ++s)
            if (!(i == 2 && s == 1))
                EXPECT_EQ (processor.curves[i][s], before[i][s]) << i << "/" << s;

    // Slot 0 of the same index keeps its default table, so setCurve renders only the one table it
    // replaced.
    EXPECT_EQ (playedTable (processor, 2, 0), rendering (makeDefaultDuckCurveA()));
}

TEST (ProcessorCurves, SetCurveAcceptsItsOwnStoredList)
{
    QuorpSidechainProcessor processor;
    // The list passed is a reference to the very element being replaced. The stored list and its
    // table must come out unchanged, not emptied or broken by the overwrite.
    processor.setCurve (5, 0, processor.curves[5][0]);
    EXPECT_EQ (processor.curves[5][0], makeDefaultRingCurve());
    EXPECT_EQ (playedTable (processor, 5, 0), rendering (makeDefaultRingCurve()));
}
TEST (ProcessorCurves, SetCurveRefusesIndicesOutsideTheSetAndEmptyLists)
{
    QuorpSidechainProcessor processor;
    const auto before = processor.curves;
    const Curve flat{ { 0, 0.5f, 0 }, { 1, 0.5f, 0 } };

    // There are eight indices, 0 to 7, so 8 is one past the end and -1 is below it. Slot 2 is past
    // the two slots. The empty list comes last; none of these may change a list or a table.
    processor.setCurve (8, 0, flat);
    processor.setCurve (-1, 0, flat);
    processor.setCurve (0, 2, flat);
    processor.setCurve (0, 0, {});

    EXPECT_EQ (processor.curves.lists, before.lists);
    EXPECT_EQ (playedTable (processor, 0, 0), rendering (makeDefaultDuckCurveA()));
}
} // namespace
