#pragma once

#include "processor/curves/CurvePoint.h"

#include <atomic>
#include <cstdint>
#include <span>

/** The 1024-point rendering of one curve, triple-buffered so that the audio thread can read
    it without a lock while the message thread publishes new renderings.

    Writer (one at a time: the engine's constructor, or the message thread under the
    processor's curve mutex): publishCurve() renders into the buffer that is neither published
    nor in use and publishes it with one atomic store.

    Reader (the audio thread, once per block): acquireTable() marks the published buffer as in
    use and returns it; the buffer stays untouched until the next acquisition.
*/
struct CurveTable
{
    static constexpr int size = 1024;
    static constexpr int numBuffers = 3;

    float buffers[numBuffers][size]{};
    std::atomic<std::int32_t> published{ 0 };
    std::atomic<std::int32_t> inUse{ 0 };
};

/** The engine keeps one table per curve index (0..7) and slot (0 = A, 1 = B). */
constexpr int numCurveTables = 16;

constexpr int curveTableIndex (int curveIndex, int slot) noexcept
{
    return 2 * curveIndex + slot;
}

/** Writer protocol: renders the points into a free buffer and publishes it. The points must
    not be empty. Never call two writers of one table at once.
*/
void publishCurve (CurveTable& table, const Curve& points) noexcept;

/** Reader protocol, audio thread only: no lock, no allocation. */
const float* acquireTable (CurveTable& table) noexcept;

/** Initial content: the default ducking curve A in every ducking table (indices 0..7) and its
    vertical mirror in every ring table (8..15), each published.
*/
void initCurveTables (std::span<CurveTable, numCurveTables> tables);
