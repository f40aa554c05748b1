/*
 * Checks the CurveTable protocol from one thread. publishCurve renders into a buffer that is
 * neither the reader's nor the published one, acquireTable hands out the newest publication, and a
 * held buffer stays intact until the next acquire. Also checks that initCurveTables publishes duck
 * or ring by curve index, while a fresh CurveSet holds duck curve A everywhere.
 */
#include "CurveTestSupport.h"

#include "processor/curves/CurveRendering.h"
#include "processor/curves/CurveSet.h"
#include "processor/curves/CurveTable.h"
#include "processor/curves/DefaultCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
Curve flat (float y)
{
    return { { 0, y, 0 }, { 1, y, 0 } };
}

bool holdsFlat (const float* buffer, float y)
{
    return std::all_of (buffer, buffer + CurveTable::size, [y] (float v)
                        { return v == y; });
}

std::vector<float> rendering (const Curve& points)
{
    std::vector<float> out (CurveTable::size);
    renderCurveTable (points, out.data(), CurveTable::size);
    return out;
}

std::vector<float> copyOf (const float* buffer)
{
    return { buffer, buffer + CurveTable::size };
}

// Heap-allocated: a table is 12 KB and a test may hold several.
class CurveTableProtocol : public ::testing::Test
{
protected:
    std::unique_ptr<CurveTable> tablePtr = std::make_unique<CurveTable>();
    CurveTable& table = *tablePtr;

    // Maps a buffer pointer back to its index in table.buffers, or −1 if it is none of them.
    int bufferIndexOf (const float* buffer) const
    {
        for (int i = 0; i < CurveTable::numBuffers; ++i)
            if (buffer == table.buffers[i])
                return i;

        return -1;
    }
};

TEST_F (CurveTableProtocol, WriterAvoidsReadersAndPublishedBuffers)
{
    publishCurve (table, flat (0.1f)); // reader on 0, publishes 1
    EXPECT_EQ (bufferIndexOf (acquireTable (table)), 1);

    publishCurve (table, flat (0.2f)); // reader on 1, published 1: renders into 0
    EXPECT_EQ (table.published.load(), 0);

    // The documented sequence: reader holds 0, 1 is published, the writer takes 2.
    const auto* held = acquireTable (table);
    ASSERT_EQ (bufferIndexOf (held), 0);
    publishCurve (table, flat (0.3f));
    EXPECT_EQ (table.published.load(), 1);
    publishCurve (table, flat (0.4f));
    EXPECT_EQ (table.published.load(), 2);

    EXPECT_EQ (bufferIndexOf (acquireTable (table)), 2);
    // The reader has moved to 2, which is also the published buffer, so the writer goes back to 0.
    publishCurve (table, flat (0.5f));
    EXPECT_EQ (table.published.load(), 0);
}

TEST_F (CurveTableProtocol, TwoPublicationsBetweenBlocksGiveTheNewer)
{
    // The second publication replaces the first before any acquire, so the reader never sees 0.25.
    acquireTable (table);
    publishCurve (table, flat (0.25f));
    publishCurve (table, flat (0.75f));

    EXPECT_TRUE (holdsFlat (acquireTable (table), 0.75f));
}

TEST_F (CurveTableProtocol, HeldBufferSurvivesPublicationsUntilNextAcquire)
{
    publishCurve (table, makeDefaultDuckCurveB());
    const auto* held = acquireTable (table);
    const auto before = copyOf (held);

    // Ten publications cycle through the other buffers. The held one keeps its duck curve B
    // contents, and the next acquire gives the last level, 10/16.
    for (int i = 1; i <= 10; ++i)
        publishCurve (table, flat ((float) i / 16.0f));

    EXPECT_EQ (copyOf (held), before);
    EXPECT_TRUE (holdsFlat (acquireTable (table), 10.0f / 16.0f));
}

TEST_F (CurveTableProtocol, ShortListRendersItsLastYEverywhere)
{
    publishCurve (table, { { 0.4f, 0.3f, 0.5f } });
    EXPECT_TRUE (holdsFlat (acquireTable (table), 0.3f));
}

TEST (InitCurveTables, PublishesDefaultDuckAndRingCurves)
{
    auto tables = std::make_unique<std::array<CurveTable, numCurveTables>>();
    initCurveTables (*tables);

    const auto duck = rendering (makeDefaultDuckCurveA());
    const auto ring = rendering (makeDefaultRingCurve());

    // Every (curveIndex, slot) pair maps through curveTableIndex to its table. Indices below
    // firstRingIndex must hold the rendered duck curve A and the rest the ring curve, compared
    // entry for entry.
    for (int curveIndex = 0; curveIndex < CurveSet::numCurveIndices; ++curveIndex)
    {
        for (int slot = 0; slot < CurveSet::numSlots; ++slot)
        {
            auto& table = (*tables)[(size_t) curveTableIndex (curveIndex, slot)];
            const auto& expected = curveIndex < CurveSet::firstRingIndex ? duck : ring;
            EXPECT_EQ (copyOf (acquireTable (table)), expected) << "curve " << curveIndex << " slot " << slot;
        }
    }
}

TEST (CurveSetConstruction, HoldsDuckCurveAInEveryList)
{
    const CurveSet set;

    for (int curveIndex = 0; curveIndex < CurveSet::numCurveIndices; ++curveIndex)
        for (int slot = 0; slot < CurveSet::numSlots; ++slot)
            EXPECT_EQ (set[curveIndex][(size_t) slot], makeDefaultDuckCurveA());
}
} // namespace
