#include "processor/curves/CurveTable.h"

#include "processor/curves/CurveRendering.h"
#include "processor/curves/CurveSanitising.h"
#include "processor/curves/DefaultCurves.h"

namespace
{
// The one buffer the reader can neither be reading nor about to take.
std::int32_t pickFreeBuffer (std::int32_t published, std::int32_t inUse) noexcept
{
    for (std::int32_t w = 0; w < CurveTable::numBuffers; ++w)
        if (w != published && w != inUse)
            return w;

    return 0; // unreachable with two of three taken at most
}
} // namespace

void publishCurve (CurveTable& table, const Curve& points) noexcept
{
    // Sequentially consistent on both sides, not acquire/release: the reader stores inUse and
    // then loads published, the writer stores published and then (next time) loads inUse.
    // With weaker orders each side may read the other's old value, and the writer would pick
    // the buffer that the reader has just taken.
    const auto p = table.published.load (std::memory_order_seq_cst);
    const auto u = table.inUse.load (std::memory_order_seq_cst);
    const auto w = pickFreeBuffer (p, u);

    renderCurveTable (points, table.buffers[w], CurveTable::size);
    table.published.store (w, std::memory_order_seq_cst);
}

const float* acquireTable (CurveTable& table) noexcept
{
    auto p = table.published.load (std::memory_order_acquire);

    // Nothing new published since the last block: the buffer in use stays protected as it is
    // (only this thread writes inUse), and marking it again would cost a full barrier.
    if (p == table.inUse.load (std::memory_order_relaxed))
        return table.buffers[p];

    // Mark, then check that the marked buffer is still the published one: a writer that
    // published in between may already be rendering into the buffer we marked too late.
    for (;;)
    {
        table.inUse.store (p, std::memory_order_seq_cst);
        const auto q = table.published.load (std::memory_order_seq_cst);

        if (q == p)
            break;

        p = q;
    }

    return table.buffers[p];
}

void initCurveTables (std::span<CurveTable, numCurveTables> tables)
{
    const auto duck = sanitiseCurve (makeDefaultDuckCurveA());
    const auto ring = invertCurve (duck);
    constexpr int firstRingTable = curveTableIndex (4, 0);

    for (int i = 0; i < numCurveTables; ++i)
        publishCurve (tables[(size_t) i], i < firstRingTable ? duck : ring);
}
