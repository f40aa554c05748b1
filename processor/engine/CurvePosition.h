#pragma once

#include "processor/curves/CurveTable.h"
#include "processor/engine/AlwaysInline.h"

#include <algorithm>
#include <emmintrin.h>

/** Where a curve position falls in the 1024-entry tables: the position clamped and scaled,
    the two neighbouring entries and the fraction between them. One position serves every
    table read in a sample.
*/
struct TablePosition
{
    static constexpr int lastEntry = CurveTable::size - 1;

    int i0 = 0, i1 = 1;
    float f = 0.0f;

    explicit TablePosition (double phase) noexcept
    {
        // Clamped to 0..1; a position that is not a number reads the start, never outside.
        const double clamped = phase > 0.0 ? std::min (phase, 1.0) : 0.0;
        const auto pos = (float) (clamped * lastEntry);
        i0 = (int) pos;
        i1 = std::min (i0 + 1, lastEntry);
        f = pos - (float) i0;
    }

    float read (const float* table) const noexcept
    {
        return table[i0] + (table[i1] - table[i0]) * f;
    }

    /** Three tables read at once, one per lane (lane 3 holds a copy). Each table's two
        neighbouring entries come in one 64-bit load and are transposed into the lanes.
    */
    __m128 read (const float* band1, const float* band2, const float* band3) const noexcept
    {
        __m128 first, second;

        if (i1 == i0 + 1)
        {
            const __m128 p1 = loadPair (band1 + i0), p2 = loadPair (band2 + i0), p3 = loadPair (band3 + i0);
            const __m128 both12 = _mm_unpacklo_ps (p1, p2); // band1[i0], band2[i0], band1[i1], band2[i1]
            first = _mm_movelh_ps (both12, p3);
            second = _mm_shuffle_ps (both12, p3, _MM_SHUFFLE (1, 1, 3, 2));
        }
        else
        {
            // The last entry: no neighbour beyond it to load.
            first = second = _mm_setr_ps (band1[i0], band2[i0], band3[i0], band3[i0]);
        }

        return _mm_add_ps (first, _mm_mul_ps (_mm_sub_ps (second, first), _mm_set1_ps (f)));
    }

    static __m128 loadPair (const float* entries) noexcept
    {
        return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (entries));
    }
};

/** The table positions of four consecutive samples, one per lane, with the same arithmetic
    as TablePosition in each lane, so that a table read gives each sample exactly its value.
*/
struct FourTablePositions
{
    alignas (16) int i0[4];
    __m128 f;
    bool atLastEntry; // a lane reads the last entry, which has no neighbour to load with it
    bool oneEntry;    // all four lanes lie between the same two entries

    /** From the phases of the four samples, the first two and the last two in each pair. */
    FourTablePositions (__m128d firstPhases, __m128d lastPhases) noexcept
    {
        const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0), scale = _mm_set1_pd (TablePosition::lastEntry);

        // max (phase, 0) gives 0 for a phase that is not a number, as the scalar clamp does.
        const auto scaled = [&] (__m128d pair)
        { return _mm_cvtpd_ps (_mm_mul_pd (_mm_min_pd (_mm_max_pd (pair, zero), one), scale)); };
        const __m128 pos = _mm_movelh_ps (scaled (firstPhases), scaled (lastPhases));
        const __m128i whole = _mm_cvttps_epi32 (pos);
        f = _mm_sub_ps (pos, _mm_cvtepi32_ps (whole));
        _mm_store_si128 (reinterpret_cast<__m128i*> (i0), whole);
        atLastEntry = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (whole, _mm_set1_epi32 (TablePosition::lastEntry - 1)))) != 0;
        const __m128i first = _mm_shuffle_epi32 (whole, _MM_SHUFFLE (0, 0, 0, 0));
        oneEntry = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (whole, first))) == 0xf;
    }

    /** The table's value at the four positions. */
    QS_ALWAYS_INLINE __m128 read (const float* table) const noexcept
    {
        if (atLastEntry)
            return readNearLastEntry (table);

        __m128 first, second;

        if (oneEntry)
        {
            // A curve longer than a few thousand samples moves by a fraction of an entry per
            // sample, so four samples mostly share their two entries.
            const __m128 pair = TablePosition::loadPair (table + i0[0]);
            first = _mm_shuffle_ps (pair, pair, _MM_SHUFFLE (0, 0, 0, 0));
            second = _mm_shuffle_ps (pair, pair, _MM_SHUFFLE (1, 1, 1, 1));
        }
        else
        {
            // Each lane's two neighbouring entries in one 64-bit load, transposed into lanes.
            const __m128 p0 = TablePosition::loadPair (table + i0[0]), p1 = TablePosition::loadPair (table + i0[1]);
            const __m128 p2 = TablePosition::loadPair (table + i0[2]), p3 = TablePosition::loadPair (table + i0[3]);
            const __m128 both01 = _mm_unpacklo_ps (p0, p1); // t[a], t[b], t[a + 1], t[b + 1]
            const __m128 both23 = _mm_unpacklo_ps (p2, p3);
            first = _mm_movelh_ps (both01, both23);
            second = _mm_movehl_ps (both23, both01);
        }

        return _mm_add_ps (first, _mm_mul_ps (_mm_sub_ps (second, first), f));
    }

private:
    /** Where a lane reads the last entry, which has no neighbour beyond it to load. Out of
        line, so that its index arithmetic stays out of the common path.
    */
    QS_NEVER_INLINE __m128 readNearLastEntry (const float* table) const noexcept
    {
        const auto next = [] (int i)
        { return std::min (i + 1, TablePosition::lastEntry); };
        const __m128 first = _mm_setr_ps (table[i0[0]], table[i0[1]], table[i0[2]], table[i0[3]]);
        const __m128 second = _mm_setr_ps (table[next (i0[0])], table[next (i0[1])], table[next (i0[2])], table[next (i0[3])]);
        return _mm_add_ps (first, _mm_mul_ps (_mm_sub_ps (second, first), f));
    }
};
