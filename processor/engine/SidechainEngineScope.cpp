// What the engine writes into the scope data: the transport at the block start, one column
// per 1/4096 of a bar while processing, the curve position and gain reduction at the end.
#include "processor/engine/SidechainEngine.h"

#include "processor/engine/InstructionSetDispatch.h"

#include "processor/engine/AlwaysInline.h"
#include "processor/engine/FlagScan.h"
#include "processor/engine/StoreIfChanged.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <limits>

namespace
{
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
/** The levels of a run of samples that the scope column takes: the largest magnitudes of the
    output and the delayed sidechain, the largest ring amount and the least gain, each merged
    with a starting value. Maxima and minima come out the same in any order for values that
    are not NaN, so four lanes take them at a time, and the last four samples of a run whose
    length is not a multiple of four are loaded once more, overlapping the samples before.
*/
struct RunLevels
{
    float peakOutput, peakSidechain, maxRing, leastGain;

    QS_ALWAYS_INLINE void merge (const float* output, const float* sidechain, const float* ring, const float* gains, int count) noexcept
    {
        if (count < 4)
        {
            for (int i = 0; i < count; ++i)
            {
                peakOutput = std::max (std::abs (output[i]), peakOutput);
                peakSidechain = std::max (std::abs (sidechain[i]), peakSidechain);
                maxRing = std::max (ring[i], maxRing);
                leastGain = std::min (gains[i], leastGain);
            }

            return;
        }

        const __m128 signBit = _mm_set1_ps (-0.0f);
        __m128 out = _mm_set1_ps (peakOutput), sc = _mm_set1_ps (peakSidechain);
        __m128 top = _mm_set1_ps (maxRing), bottom = _mm_set1_ps (leastGain);

        const auto take = [&] (int i)
        {
            out = _mm_max_ps (out, _mm_andnot_ps (signBit, _mm_loadu_ps (output + i)));
            sc = _mm_max_ps (sc, _mm_andnot_ps (signBit, _mm_loadu_ps (sidechain + i)));
            top = _mm_max_ps (top, _mm_loadu_ps (ring + i));
            bottom = _mm_min_ps (bottom, _mm_loadu_ps (gains + i));
        };

        int i = 0;

        for (; i + 4 <= count; i += 4)
            take (i);

        if (i < count)
            take (count - 4);

        peakOutput = across (out, _mm_max_ps);
        peakSidechain = across (sc, _mm_max_ps);
        maxRing = across (top, _mm_max_ps);
        leastGain = across (bottom, _mm_min_ps);
    }

    /** One lane from four by an operation that is the same in any order. */
    template <typename Operation>
    static float across (__m128 lanes, Operation operation) noexcept
    {
        const __m128 halves = operation (lanes, _mm_movehl_ps (lanes, lanes));
        return _mm_cvtss_f32 (operation (halves, _mm_shuffle_ps (halves, halves, _MM_SHUFFLE (1, 1, 1, 1))));
    }
};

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
    // Most of these hold from block to block; only the changes cost a store.
    storeIfChanged (scope.isPlaying, transport.isPlaying);
    storeIfChanged (scope.ppqValid, transport.isPlaying && transport.ppqValid);

    if (transport.ppqValid)
        storeIfChanged (scope.ppqPosition, transport.ppqPosition);

    storeIfChanged (scope.bpm, transport.bpm);

    const double barLength = std::max (transport.barLengthQuarters, 0.25);
    storeIfChanged (scope.barStartPpq, transport.barStartValid ? transport.barStartPpq
                                                               : std::floor (transport.ppqPosition / barLength) * barLength);
    storeIfChanged (scope.barLengthQuarters, barLength);

    auto& position = block.scopePosition;
    position.barMode = transport.isPlaying && transport.ppqValid;
    position.counter = scopeSampleCounter;

    if (position.barMode)
    {
        const double barStart = transport.barStartValid ? transport.barStartPpq : 0.0;
        double barPhase = std::fmod (transport.ppqPosition - barStart, barLength) / barLength;

        if (barPhase < 0.0)
            barPhase += 1.0;

        position.bar = BarPhase (barPhase, block.quartersPerSample / barLength);
    }
    else
    {
        position.samplesPerBar = toSamplesPerBar (barLength * 60.0 / std::max (transport.bpm, 1.0) * sampleRate);
        position.freeColumn = freeRunningColumn (position.counter, position.samplesPerBar);
        position.freeColumnEnd = nextColumnStart (position.freeColumn, position.samplesPerBar);
    }
}

QS_ALWAYS_INLINE SidechainEngine::ScopePosition::Run SidechainEngine::ScopePosition::next (int limit) noexcept
{
    if (barMode)
    {
        const int column = bar.column();
        return { column, bar.advanceThroughColumn (limit) };
    }

    return nextFreeRunning (limit);
}

/** The column is counter x 4096 / samplesPerBar; it is kept up to date by counting up to the
    next column's first sample instead of dividing in every sample.
*/
QS_ALWAYS_INLINE SidechainEngine::ScopePosition::Run SidechainEngine::ScopePosition::nextFreeRunning (int limit) noexcept
{
    // The column changes when the count reaches the next column or the bar end.
    const auto end = std::min<std::int64_t> (freeColumnEnd, samplesPerBar);
    const auto count = (int) std::clamp<std::int64_t> (end - counter, 1, limit);
    const auto column = (int) std::min<std::int64_t> (freeColumn, ScopeData::numColumns - 1);
    counter += count;

    if (counter >= samplesPerBar)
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

    return { column, count };
}

void SidechainEngine::runScope (Block& block, const float* output, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        ColumnAccumulator column{ openColumn, columnPeakOutput, columnPeakSidechain, columnMinGain, columnMaxRing, columnHit };
        float leastGain = block.leastGain;
        auto position = block.scopePosition;
        const bool ducking = block.params.duckOn; // when off, the gain reads as unity
        const bool anyHitHeard = anySet (chunk.hitHeard, numSamples);

        for (int j = 0; j < numSamples;)
        {
            // A hit heard in a sample that also opens a new column is marked in the closed one.
            const auto [columnIndex, count] = position.next (numSamples - j);

            if (chunk.hitHeard[j])
                column.hit = true;

            if (columnIndex != column.openColumn && column.openColumn >= 0)
                column.publishTo (scope);

            column.openColumn = columnIndex;

            if (anyHitHeard)
                column.hit = column.hit || std::find (chunk.hitHeard + j + 1, chunk.hitHeard + j + count, true) != chunk.hitHeard + j + count;

            RunLevels levels{ column.peakOutput, column.peakSidechain, column.maxRing, std::numeric_limits<float>::infinity() };
            levels.merge (output + j, chunk.delayedSc + j, chunk.ringAmount + j, chunk.meterGain + j, count);
            column.peakOutput = levels.peakOutput;
            column.peakSidechain = levels.peakSidechain;
            column.maxRing = levels.maxRing;
            const float least = ducking ? levels.leastGain : 1.0f;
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
    });
}

void SidechainEngine::finishBlock (const Block& block, int numSamples) noexcept
{
    storeIfChanged (scope.curvePhase, idle ? 1.0f : (float) phase);

    const float leastGain = (block.params.duckOn && numSamples > 0) ? block.leastGain : 1.0f;
    storeIfChanged (scope.gainReductionDb, (float) (20.0 * std::log10 (std::max (0.0001, (double) leastGain))));
}
