// What the engine writes into the scope data: the transport at the block start, one column
// per 1/4096 of a bar while processing, the curve position and gain reduction at the end.
#include "processor/engine/SidechainEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <xmmintrin.h>

namespace
{
// A double position to a column; NaN and overflow land on the ends instead of being
// undefined when converted.
int toColumn (double column) noexcept
{
    if (!(column >= 0.0))
        return 0;

    if (column >= (double) (ScopeData::numColumns - 1))
        return ScopeData::numColumns - 1;

    return (int) column;
}

std::int32_t toSamplesPerBar (double samples) noexcept
{
    if (!(samples >= 2.0))
        return 1;

    if (samples >= (double) std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();

    return (std::int32_t) samples;
}

// The free-running column of a sample count; 64-bit because count x 4096 may not fit in 32.
std::int64_t freeRunningColumn (std::int64_t count, std::int32_t samplesPerBar) noexcept
{
    return count * ScopeData::numColumns / samplesPerBar;
}

// The first count whose free-running column is beyond the given one.
std::int64_t nextColumnStart (std::int64_t column, std::int32_t samplesPerBar) noexcept
{
    return ((column + 1) * samplesPerBar + ScopeData::numColumns - 1) / ScopeData::numColumns;
}
/** The largest of `start` and the magnitudes of the values. Maxima and minima come out the
    same in any order for values that are not NaN, so four lanes take them at a time.
*/
float peakMagnitude (const float* values, int count, float start) noexcept
{
    const __m128 signBit = _mm_set1_ps (-0.0f);
    __m128 peak = _mm_set1_ps (start);
    int i = 0;

    for (; i + 4 <= count; i += 4)
        peak = _mm_max_ps (peak, _mm_andnot_ps (signBit, _mm_loadu_ps (values + i)));

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, peak);
    float result = std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));

    for (; i < count; ++i)
        result = std::max (std::abs (values[i]), result);

    return result;
}

float largest (const float* values, int count, float start) noexcept
{
    __m128 top = _mm_set1_ps (start);
    int i = 0;

    for (; i + 4 <= count; i += 4)
        top = _mm_max_ps (top, _mm_loadu_ps (values + i));

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, top);
    float result = std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));

    for (; i < count; ++i)
        result = std::max (values[i], result);

    return result;
}

float smallest (const float* values, int count, float start) noexcept
{
    __m128 bottom = _mm_set1_ps (start);
    int i = 0;

    for (; i + 4 <= count; i += 4)
        bottom = _mm_min_ps (bottom, _mm_loadu_ps (values + i));

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, bottom);
    float result = std::min (std::min (lanes[0], lanes[1]), std::min (lanes[2], lanes[3]));

    for (; i < count; ++i)
        result = std::min (values[i], result);

    return result;
}

/** The open column's running values, held in locals while the scope pass runs a chunk. */
struct ColumnAccumulator
{
    std::int32_t openColumn;
    float peakOutput, peakSidechain, minGain, maxRing;
    bool hit;

    void publishTo (ScopeData& scope) noexcept
    {
        const auto relaxed = std::memory_order_relaxed;
        scope.outputLane[openColumn].store (peakOutput, relaxed);
        scope.sidechainLane[openColumn].store (peakSidechain, relaxed);
        scope.gainLane[openColumn].store (minGain, relaxed);
        scope.ringLane[openColumn].store (maxRing, relaxed);
        scope.hitMarks[openColumn].store (hit, relaxed);
        scope.lastColumn.store (openColumn, std::memory_order_release);

        peakOutput = 0.0f;
        peakSidechain = 0.0f;
        minGain = 1.0f;
        maxRing = 0.0f;
        hit = false;
    }
};
} // namespace

void SidechainEngine::storeTransport (const TransportInfo& transport, Block& block) noexcept
{
    scope.isPlaying = transport.isPlaying;
    scope.ppqValid = transport.isPlaying && transport.ppqValid;

    if (transport.ppqValid)
        scope.ppqPosition = transport.ppqPosition;

    scope.bpm = transport.bpm;

    const double barLength = std::max (transport.barLengthQuarters, 0.25);
    scope.barStartPpq = transport.barStartValid ? transport.barStartPpq
                                                : std::floor (transport.ppqPosition / barLength) * barLength;
    scope.barLengthQuarters = barLength;

    auto& position = block.scopePosition;
    position.barMode = transport.isPlaying && transport.ppqValid;
    position.counter = scopeSampleCounter;

    if (position.barMode)
    {
        const double barStart = transport.barStartValid ? transport.barStartPpq : 0.0;
        double barPhase = std::fmod (transport.ppqPosition - barStart, barLength) / barLength;

        if (barPhase < 0.0)
            barPhase += 1.0;

        position.barPhase = barPhase;
        position.barPhaseIncrement = block.quartersPerSample / barLength;
    }
    else
    {
        position.samplesPerBar = toSamplesPerBar (barLength * 60.0 / std::max (transport.bpm, 1.0) * sampleRate);
        position.freeColumn = freeRunningColumn (position.counter, position.samplesPerBar);
        position.freeColumnEnd = nextColumnStart (position.freeColumn, position.samplesPerBar);
    }
}

int SidechainEngine::ScopePosition::samplesInColumn (int limit) const noexcept
{
    if (barMode)
        return 1;

    // The free-running column changes when the count reaches the next column or the bar end.
    const auto end = std::min<std::int64_t> (freeColumnEnd, samplesPerBar);
    return (int) std::clamp<std::int64_t> (end - counter, 1, limit);
}

int SidechainEngine::ScopePosition::next (int count) noexcept
{
    if (barMode)
    {
        const int column = toColumn (barPhase * ScopeData::numColumns);
        barPhase += barPhaseIncrement;

        if (barPhase >= 1.0)
            barPhase -= 1.0;

        return column;
    }

    const auto column = freeColumn;

    // The column is counter x 4096 / samplesPerBar; it is kept up to date by counting up to
    // the next column's first sample instead of dividing in every sample.
    counter += count - 1;

    if (++counter >= samplesPerBar)
    {
        counter = 0;
        freeColumn = 0;
        freeColumnEnd = nextColumnStart (0, samplesPerBar);
    }
    else if (counter >= freeColumnEnd)
    {
        freeColumn = freeRunningColumn (counter, samplesPerBar);
        freeColumnEnd = nextColumnStart (freeColumn, samplesPerBar);
    }

    return (int) std::min<std::int64_t> (column, ScopeData::numColumns - 1);
}

void SidechainEngine::runScope (Block& block, const float* output, int numSamples) noexcept
{
    ColumnAccumulator column{ openColumn, columnPeakOutput, columnPeakSidechain, columnMinGain, columnMaxRing, columnHit };
    float leastGain = block.leastGain;
    auto position = block.scopePosition;
    const float* gains = block.params.duckOn ? chunk.meterGain : nullptr; // nullptr: unity

    for (int j = 0; j < numSamples;)
    {
        // A hit heard in a sample that also opens a new column is marked in the closed one.
        const int count = position.samplesInColumn (numSamples - j);

        if (chunk.hitHeard[j])
            column.hit = true;

        const int columnIndex = position.next (count);

        if (columnIndex != column.openColumn && column.openColumn >= 0)
            column.publishTo (scope);

        column.openColumn = columnIndex;
        column.hit = column.hit || std::find (chunk.hitHeard + j + 1, chunk.hitHeard + j + count, true) != chunk.hitHeard + j + count;
        column.peakOutput = peakMagnitude (output + j, count, column.peakOutput);
        column.peakSidechain = peakMagnitude (chunk.delayedSc + j, count, column.peakSidechain);
        column.maxRing = largest (chunk.ringAmount + j, count, column.maxRing);
        const float least = gains != nullptr ? smallest (gains + j, count, std::numeric_limits<float>::infinity()) : 1.0f;
        column.minGain = std::min (least, column.minGain);
        leastGain = std::min (least, leastGain);
        j += count;
    }

    openColumn = column.openColumn;
    columnPeakOutput = column.peakOutput;
    columnPeakSidechain = column.peakSidechain;
    columnMinGain = column.minGain;
    columnMaxRing = column.maxRing;
    columnHit = column.hit;
    block.leastGain = leastGain;
    block.scopePosition = position;
    scopeSampleCounter = position.counter;
}

void SidechainEngine::finishBlock (const Block& block, int numSamples) noexcept
{
    scope.curvePhase = idle ? 1.0f : (float) phase;

    const float leastGain = (block.params.duckOn && numSamples > 0) ? block.leastGain : 1.0f;
    scope.gainReductionDb = (float) (20.0 * std::log10 (std::max (0.0001, (double) leastGain)));
}
