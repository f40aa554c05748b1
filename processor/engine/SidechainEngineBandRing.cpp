// The ring modulation of the three bands. Only two things in it carry state from sample to
// sample, the amount smoothers and the tone filters; they run in SSE lanes (lane per band,
// lane per band and channel), four samples at a time taken across from the band buffers by
// transposing. Everything else goes a run of samples at a time over each buffer. Every
// sample gets the float operations of RingBand::modulate in their order, so the result is the
// same bit for bit.
#include "processor/engine/SidechainEngine.h"

#include "processor/engine/AlwaysInline.h"
#include "processor/engine/InstructionSetDispatch.h"

#include "processor/engine/SseSelect.h"
#include "processor/engine/SseTranspose.h"

#include <algorithm>
#include <emmintrin.h>

namespace
{
constexpr int capacity = 128; // samples in a chunk

/** The per-sample state of the three bands: the amount smoothers (lanes band 1, 2, 3) and the
    tone filters (lanes left and right of band 1 and 2, then of band 3). Every lane runs; the
    caller puts back the state of a band that is not processed.
*/
struct BandRingLanes
{
    __m128 amount, tone12, tone3;
    __m128 coefficient, toneCoefficients;

    /** One smoother step per band. The ring smoothers are given one coefficient for both
        directions, so the step needs no choice between the two.
    */
    void stepAmount (__m128 target) noexcept
    {
        amount = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (amount, target), coefficient), target);
    }

    void stepTones (__m128 w12, __m128 w3) noexcept
    {
        tone12 = _mm_add_ps (tone12, _mm_mul_ps (toneCoefficients, _mm_sub_ps (w12, tone12)));
        tone3 = _mm_add_ps (tone3, _mm_mul_ps (toneCoefficients, _mm_sub_ps (w3, tone3)));
    }

    /** Runs every sample: the amount of each band into amounts, and, with the tone filter,
        its output over the modulated sample. Band 0 of the buffers holds zeros going in and
        takes the unused lanes coming out.
    */
    template <bool toneFilter>
    QS_ALWAYS_INLINE void run (const float (*targets)[capacity], float (*modulated)[2][capacity], float (*amounts)[capacity],
              int numSamples) noexcept
    {
        int j = 0;

        for (; j + 4 <= numSamples; j += 4)
            runFour<toneFilter> (targets, modulated, amounts, j);

        for (; j < numSamples; ++j)
            runOne<toneFilter> (targets, modulated, amounts, j);
    }

    template <bool toneFilter>
    QS_ALWAYS_INLINE void runFour (const float (*targets)[capacity], float (*modulated)[2][capacity], float (*amounts)[capacity],
                  int j) noexcept
    {
        const auto target = Transposed::from (targets[1] + j, targets[2] + j, targets[3] + j, targets[0] + j);
        Transposed amountRows, tone12Rows, tone3Rows, w12, w3;

        if constexpr (toneFilter)
        {
            w12 = Transposed::from (modulated[1][0] + j, modulated[1][1] + j, modulated[2][0] + j, modulated[2][1] + j);
            w3 = Transposed::from (modulated[3][0] + j, modulated[3][1] + j, modulated[0][0] + j, modulated[0][0] + j);
        }

        for (int k = 0; k < 4; ++k)
        {
            stepAmount (target.rows[k]);
            amountRows.rows[k] = amount;

            if constexpr (toneFilter)
            {
                stepTones (w12.rows[k], w3.rows[k]);
                tone12Rows.rows[k] = tone12;
                tone3Rows.rows[k] = tone3;
            }
        }

        amountRows.to (amounts[1] + j, amounts[2] + j, amounts[3] + j, amounts[0] + j);

        if constexpr (toneFilter)
        {
            tone12Rows.to (modulated[1][0] + j, modulated[1][1] + j, modulated[2][0] + j, modulated[2][1] + j);
            tone3Rows.to (modulated[3][0] + j, modulated[3][1] + j, modulated[0][1] + j, modulated[0][1] + j);
        }
    }

    template <bool toneFilter>
    QS_ALWAYS_INLINE void runOne (const float (*targets)[capacity], float (*modulated)[2][capacity], float (*amounts)[capacity],
                 int j) noexcept
    {
        alignas (16) float lanes[4];
        stepAmount (_mm_setr_ps (targets[1][j], targets[2][j], targets[3][j], 0.0f));
        _mm_store_ps (lanes, amount);

        for (int band = 1; band < 4; ++band)
            amounts[band][j] = lanes[band - 1];

        if constexpr (toneFilter)
        {
            stepTones (_mm_setr_ps (modulated[1][0][j], modulated[1][1][j], modulated[2][0][j], modulated[2][1][j]),
                       _mm_setr_ps (modulated[3][0][j], modulated[3][1][j], 0.0f, 0.0f));
            _mm_store_ps (lanes, tone12);
            modulated[1][0][j] = lanes[0];
            modulated[1][1][j] = lanes[1];
            modulated[2][0][j] = lanes[2];
            modulated[2][1][j] = lanes[3];
            _mm_store_ps (lanes, tone3);
            modulated[3][0][j] = lanes[0];
            modulated[3][1][j] = lanes[1];
        }
    }
};

/** The buffers of the passes without state: amount targets and carrier-modulated samples
    going in, amounts and tone filter outputs coming out. Band 0 is the unused lane.
*/
struct BandRingBuffers
{
    alignas (16) float targets[4][capacity];
    alignas (16) float modulated[4][2][capacity];
    alignas (16) float amounts[4][capacity];
};

QS_ALWAYS_INLINE void fillRingInputs (const EngineParams& params, const float (*ringCurve)[capacity], const float (*bands)[2][capacity],
                     const float* carrier, BandRingBuffers& buffers, int numSamples) noexcept
{
    const float env = params.ringEnv, notEnv = 1.0f - params.ringEnv;

    for (int band = 1; band < 4; ++band)
    {
        const float depth = params.ringDepth[band];

        for (int j = 0; j < numSamples; ++j)
            buffers.targets[band][j] = (ringCurve[band][j] * env + notEnv) * depth;

        for (int channel = 0; channel < 2; ++channel)
            for (int j = 0; j < numSamples; ++j)
                buffers.modulated[band][channel][j] = bands[band][channel][j] * carrier[j];
    }

    std::fill_n (buffers.targets[0], numSamples, 0.0f);
    std::fill_n (buffers.modulated[0][0], numSamples, 0.0f);
}

/** y + m (w - y), with w the modulated sample or its tone-filtered value. */
QS_ALWAYS_INLINE void mixRing (float* y, const float* w, const float* m, int numSamples) noexcept
{
    for (int j = 0; j < numSamples; ++j)
        y[j] = y[j] + m[j] * (w[j] - y[j]);
}

/** Stores the lanes back into the engine's state; a band that is not processed keeps the
    state it had before.
*/
QS_ALWAYS_INLINE void storeBandRingState (const BandRingLanes& lanes, const BandRingLanes& before, const bool (&processed)[4],
                         OnePoleSmoother (&smoothers)[4], float (&toneStates)[4][2]) noexcept
{
    const auto mask = [] (bool on)
    { return on ? -1 : 0; };
    const __m128 bandOn = _mm_castsi128_ps (_mm_setr_epi32 (mask (processed[1]), mask (processed[2]), mask (processed[3]), 0));

    alignas (16) float values[3][4];
    _mm_store_ps (values[0], selectLanes (bandOn, lanes.amount, before.amount));
    _mm_store_ps (values[1], selectLanes (_mm_unpacklo_ps (bandOn, bandOn), lanes.tone12, before.tone12));
    _mm_store_ps (values[2], selectLanes (_mm_unpackhi_ps (bandOn, bandOn), lanes.tone3, before.tone3));

    for (int band = 1; band < 4; ++band)
        smoothers[band].value = values[0][band - 1];

    toneStates[1][0] = values[1][0];
    toneStates[1][1] = values[1][1];
    toneStates[2][0] = values[1][2];
    toneStates[2][1] = values[1][3];
    toneStates[3][0] = values[2][0];
    toneStates[3][1] = values[2][1];
}
} // namespace

void SidechainEngine::ringModulateBands (const Block& block, const bool (&processed)[4], int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        static_assert (capacity == Chunk::capacity);
        const auto& params = block.params;
        computeRingCarrier (params, numSamples);

        BandRingBuffers buffers;
        fillRingInputs (params, chunk.ringCurve, chunk.bands, chunk.carrier, buffers, numSamples);

        const auto& smoothers = ringAmountSmoothers;
        const BandRingLanes before{ _mm_setr_ps (smoothers[1].value, smoothers[2].value, smoothers[3].value, 0.0f),
                                    _mm_setr_ps (toneStates[1][0], toneStates[1][1], toneStates[2][0], toneStates[2][1]),
                                    _mm_setr_ps (toneStates[3][0], toneStates[3][1], 0.0f, 0.0f),
                                    _mm_setr_ps (smoothers[1].coefFalling, smoothers[2].coefFalling, smoothers[3].coefFalling, 0.0f),
                                    _mm_set1_ps (toneCoefficient) };
        auto lanes = before;

        if (params.ringToneFilters())
            lanes.run<true> (buffers.targets, buffers.modulated, buffers.amounts, numSamples);
        else
            lanes.run<false> (buffers.targets, buffers.modulated, buffers.amounts, numSamples);

        storeBandRingState (lanes, before, processed, ringAmountSmoothers, toneStates);

        // A band that is not processed adds nothing to the output, nor to the ring amount shown.
        std::fill_n (chunk.ringAmount, numSamples, 0.0f);

        for (int band = 1; band < 4; ++band)
        {
            if (!processed[band])
                continue;

            for (int channel = 0; channel < 2; ++channel)
                mixRing (chunk.bands[band][channel], buffers.modulated[band][channel], buffers.amounts[band], numSamples);

            for (int j = 0; j < numSamples; ++j)
                chunk.ringAmount[j] = std::max (chunk.ringAmount[j], buffers.amounts[band][j]);
        }
    });
}
