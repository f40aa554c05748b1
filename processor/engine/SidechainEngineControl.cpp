// The control pass: trigger detection, trigger response and the duck gains, sample by
// sample, for a chunk of the block.
#include "processor/engine/SidechainEngine.h"

#include "processor/engine/InstructionSetDispatch.h"

#include "processor/engine/AlwaysInline.h"
#include "processor/engine/CurvePosition.h"
#include "processor/engine/FlagScan.h"
#include "processor/engine/SseSelect.h"
#include "processor/engine/SseTranspose.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

/** The curve playback's per-sample values, held in locals while the control pass runs a
    chunk so that they stay in registers.
*/
struct SidechainEngine::Playback
{
    double phase;
    std::int32_t countdown, rampLength;
    bool idle, hitPending;
    float keptGains[4], targetGains[4];
    OnePoleSmoother smoothers[4];

    /** Restarts the curve on a trigger, counts down the delay, advances the position and
        holds it while the gate is open. Returns true in the sample in which the hit is heard.
    */
    QS_ALWAYS_INLINE bool respond (const Block& block, Trigger trigger) noexcept
    {
        if (trigger.fired)
        {
            std::copy (std::begin (targetGains), std::end (targetGains), std::begin (keptGains));
            countdown = block.lookahead + block.preDuck;
            rampLength = block.lookahead;
            phase = 0.0;
            idle = false;
            hitPending = true;
        }
        else if (countdown > 0)
        {
            --countdown;
        }
        else if (!idle)
        {
            phase = std::min (phase + block.phaseStep, 1.0);
        }

        const bool heard = hitPending && countdown == 0;

        if (heard)
            hitPending = false;

        // An open gate holds the curve at its sustain position.
        if (trigger.gate && !idle && countdown == 0)
            phase = std::min (block.sustainPosition, phase);

        return heard;
    }

    /** The unsmoothed duck gain of a band: the morphed curve scaled by the depth, ramped in
        from the gain that stood at the trigger during the lookahead.
    */
    QS_ALWAYS_INLINE float duckTarget (const Block& block, int band, const TablePosition& position) const noexcept
    {
        if (idle)
            return 1.0f;

        float g = curveGain (block, band, position);
        const std::int32_t beforePreDuck = countdown - block.preDuck;

        if (beforePreDuck > 0 && rampLength > 0)
        {
            const float t = std::max (1.0f - (float) beforePreDuck / (float) rampLength, 0.0f);
            g = keptGains[band] + (g - keptGains[band]) * t;
        }

        return g;
    }

    /** The gain of the morphed curve at the position, scaled by the depth. */
    QS_ALWAYS_INLINE static float curveGain (const Block& block, int band, const TablePosition& position) noexcept
    {
        const auto& params = block.params;
        const float a = position.read (block.duckA[band]);
        float y = a;

        if (params.morph[band] > 0.0f)
        {
            const float b = position.read (block.duckB[band]);
            y = a + (b - a) * params.morph[band];
        }

        return 1.0f - (1.0f - y) * params.depth[band];
    }

    QS_ALWAYS_INLINE float ringCurve (const Block& block, int band, const TablePosition& position) const noexcept
    {
        // The ring curve waits, like the duck curve, until the hit is heard.
        return (idle || countdown > 0) ? 0.0f : position.read (block.ring[band]);
    }

    /** The control loop over a chunk with the full band alone. */
    template <bool withRing>
    QS_ALWAYS_INLINE void runFullBand (const Block& block, Chunk& chunk, std::atomic<std::int32_t>& triggerCount, int numSamples) noexcept
    {
        if (isSettled (chunk, numSamples))
        {
            runSettledFullBand<withRing> (block, chunk, numSamples);
            return;
        }

        if (movesFreely (block, chunk, numSamples))
        {
            runMovingFullBand<withRing> (block, chunk, numSamples);
            return;
        }

        // The smoother in a local, which stays in a register: a round trip through memory
        // would lengthen its chain from sample to sample several times over.
        auto smoother = smoothers[0];

        for (int j = 0; j < numSamples; ++j)
        {
            const Trigger trigger{ chunk.fired[j], chunk.gateOpen[j] };

            if (trigger.fired)
                triggerCount.fetch_add (1);

            chunk.hitHeard[j] = respond (block, trigger);
            const TablePosition position (phase);
            targetGains[0] = duckTarget (block, 0, position);
            chunk.bandGain[0][j] = chunk.meterGain[j] = smoother.step (targetGains[0]);

            if constexpr (withRing)
                chunk.ringCurve[0][j] = ringCurve (block, 0, position);
        }

        smoothers[0] = smoother;
    }

    /** True when nothing can move the curve in this chunk: no trigger, no gate, no countdown,
        and the curve idle or at its end. Every sample then has the same target.
    */
    bool isSettled (const Chunk& chunk, int numSamples) const noexcept
    {
        return countdown == 0 && !hitPending && (idle || phase == 1.0) && noEvents (chunk, numSamples);
    }

    /** True when the curve plays on through the chunk untouched: no trigger, no gate, no
        countdown and no ramp. Each sample then only steps the position on.
    */
    bool movesFreely (const Block& block, const Chunk& chunk, int numSamples) const noexcept
    {
        const bool ramping = -block.preDuck > 0 && rampLength > 0;
        return countdown == 0 && !hitPending && !idle && !ramping && noEvents (chunk, numSamples);
    }

    static bool noEvents (const Chunk& chunk, int numSamples) noexcept
    {
        return !anySet (chunk.fired, numSamples) && !anySet (chunk.gateOpen, numSamples);
    }

    /** The next four positions of a chunk that moves freely. */
    QS_ALWAYS_INLINE FourTablePositions nextFourPositions (const Block& block) noexcept
    {
        // In registers: loading a pair across two fresh stores would stall.
        const auto next = [&]
        { return phase = std::min (phase + block.phaseStep, 1.0); };
        const double p0 = next(), p1 = next(), p2 = next(), p3 = next();
        return FourTablePositions (_mm_setr_pd (p0, p1), _mm_setr_pd (p2, p3));
    }

    QS_ALWAYS_INLINE TablePosition nextPosition (const Block& block) noexcept
    {
        phase = std::min (phase + block.phaseStep, 1.0);
        return TablePosition (phase);
    }

    /** The full-band control loop for a chunk that moves freely: four samples at a time, the
        positions, then the table reads side by side, then the smoother.
    */
    template <bool withRing>
    QS_ALWAYS_INLINE void runMovingFullBand (const Block& block, Chunk& chunk, int numSamples) noexcept
    {
        const auto& params = block.params;
        const bool morphs = params.morph[0] > 0.0f;
        const __m128 one = _mm_set1_ps (1.0f), depth = _mm_set1_ps (params.depth[0]), morph = _mm_set1_ps (params.morph[0]);
        auto smoother = smoothers[0];
        float target = targetGains[0];
        int j = 0;

        for (; j + 4 <= numSamples; j += 4)
        {
            const auto positions = nextFourPositions (block);
            __m128 y = positions.read (block.duckA[0]);

            if (morphs)
                y = _mm_add_ps (y, _mm_mul_ps (_mm_sub_ps (positions.read (block.duckB[0]), y), morph));

            const __m128 targets = _mm_sub_ps (one, _mm_mul_ps (_mm_sub_ps (one, y), depth));
            const float g0 = smoother.step (lane<0> (targets)), g1 = smoother.step (lane<1> (targets));
            const float g2 = smoother.step (lane<2> (targets)), g3 = smoother.step (target = lane<3> (targets));
            const __m128 gains = _mm_setr_ps (g0, g1, g2, g3);
            _mm_storeu_ps (chunk.bandGain[0] + j, gains);
            _mm_storeu_ps (chunk.meterGain + j, gains);

            if constexpr (withRing)
                _mm_storeu_ps (chunk.ringCurve[0] + j, positions.read (block.ring[0]));
        }

        for (; j < numSamples; ++j)
        {
            const auto position = nextPosition (block);
            target = curveGain (block, 0, position);
            chunk.bandGain[0][j] = chunk.meterGain[j] = smoother.step (target);

            if constexpr (withRing)
                chunk.ringCurve[0][j] = position.read (block.ring[0]);
        }

        smoothers[0] = smoother;
        targetGains[0] = target;
        std::fill_n (chunk.hitHeard, numSamples, false);
    }

    /** The full-band control loop for a settled chunk. The smoother still runs toward the
        fixed target until a step leaves it where it was; from then on every step would.
    */
    template <bool withRing>
    QS_ALWAYS_INLINE void runSettledFullBand (const Block& block, Chunk& chunk, int numSamples) noexcept
    {
        const TablePosition position (phase);
        const float target = targetGains[0] = duckTarget (block, 0, position);
        auto& smoother = smoothers[0];
        int j = 0;

        for (bool atRest = false; j < numSamples && !atRest; ++j)
        {
            const float before = smoother.value;
            atRest = smoother.step (target) == before;
            chunk.bandGain[0][j] = chunk.meterGain[j] = smoother.value;
        }

        std::fill (chunk.bandGain[0] + j, chunk.bandGain[0] + numSamples, smoother.value);
        std::fill (chunk.meterGain + j, chunk.meterGain + numSamples, smoother.value);

        std::fill_n (chunk.hitHeard, numSamples, false);

        if constexpr (withRing)
            std::fill_n (chunk.ringCurve[0], numSamples, ringCurve (block, 0, position));
    }

    /** The control loop over a chunk with the three bands, which run side by side in the
        lanes of one SSE register (lane 3 unused). Each lane does the float operations of
        duckTarget, the smoother step and ringCurve in their order, so the result is theirs exactly.
    */
    template <bool withRing>
    QS_ALWAYS_INLINE void runThreeBands (const Block& block, Chunk& chunk, std::atomic<std::int32_t>& triggerCount, int numSamples) noexcept
    {
        if (movesFreely (block, chunk, numSamples))
        {
            runMovingThreeBands<withRing> (block, chunk, numSamples);
            return;
        }

        const auto& params = block.params;
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 depth = _mm_setr_ps (params.depth[1], params.depth[2], params.depth[3], 0.0f);
        const __m128 morph = _mm_setr_ps (params.morph[1], params.morph[2], params.morph[3], 0.0f);
        const __m128 morphed = _mm_cmpgt_ps (morph, _mm_setzero_ps());
        const bool anyMorph = _mm_movemask_ps (morphed) != 0;
        const __m128 coefFalling = lanes (smoothers[1].coefFalling, smoothers[2].coefFalling, smoothers[3].coefFalling);
        const __m128 coefRising = lanes (smoothers[1].coefRising, smoothers[2].coefRising, smoothers[3].coefRising);
        __m128 value = lanes (smoothers[1].value, smoothers[2].value, smoothers[3].value);
        __m128 target = lanes (targetGains[1], targetGains[2], targetGains[3]);
        __m128 kept = lanes (keptGains[1], keptGains[2], keptGains[3]);

        for (int j = 0; j < numSamples; ++j)
        {
            const Trigger trigger{ chunk.fired[j], chunk.gateOpen[j] };

            if (trigger.fired)
            {
                triggerCount.fetch_add (1);
                kept = target;
            }

            chunk.hitHeard[j] = respond (block, trigger);
            const TablePosition position (phase);
            __m128 g = one;

            if (!idle)
            {
                const __m128 a = position.read (block.duckA[1], block.duckA[2], block.duckA[3]);
                __m128 y = a;

                if (anyMorph)
                {
                    const __m128 b = position.read (block.duckB[1], block.duckB[2], block.duckB[3]);
                    y = selectLanes (morphed, _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), morph)), a);
                }

                g = _mm_sub_ps (one, _mm_mul_ps (_mm_sub_ps (one, y), depth));
                const std::int32_t beforePreDuck = countdown - block.preDuck;

                if (beforePreDuck > 0 && rampLength > 0)
                {
                    const float t = std::max (1.0f - (float) beforePreDuck / (float) rampLength, 0.0f);
                    g = _mm_add_ps (kept, _mm_mul_ps (_mm_sub_ps (g, kept), _mm_set1_ps (t)));
                }
            }

            // One smoother step per band: the falling coefficient while above the target.
            target = g;
            const __m128 coefficient = selectLanes (_mm_cmpgt_ps (value, target), coefFalling, coefRising);
            value = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (value, target), coefficient), target);

            alignas (16) float gains[4];
            _mm_store_ps (gains, value);
            chunk.bandGain[1][j] = gains[0];
            chunk.bandGain[2][j] = gains[1];
            chunk.bandGain[3][j] = gains[2];
            chunk.meterGain[j] = std::min (std::min (std::min (1.0f, gains[0]), gains[1]), gains[2]);

            if constexpr (withRing)
            {
                alignas (16) float curves[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

                // The ring curve waits, like the duck curve, until the hit is heard.
                if (!(idle || countdown > 0))
                    _mm_store_ps (curves, position.read (block.ring[1], block.ring[2], block.ring[3]));

                chunk.ringCurve[1][j] = curves[0];
                chunk.ringCurve[2][j] = curves[1];
                chunk.ringCurve[3][j] = curves[2];
            }
        }

        alignas (16) float values[3][4];
        _mm_store_ps (values[0], value);
        _mm_store_ps (values[1], target);
        _mm_store_ps (values[2], kept);

        for (int band = 1; band < 4; ++band)
        {
            smoothers[band].value = values[0][band - 1];
            targetGains[band] = values[1][band - 1];
            keptGains[band] = values[2][band - 1];
        }
    }

    /** The three-band control loop for a chunk that moves freely: four samples at a time, the
        positions, the table reads side by side, then the smoothers, the three bands side by
        side in the lanes of one register, the samples taken across from the bands' targets by
        transposing.
    */
    template <bool withRing>
    QS_ALWAYS_INLINE void runMovingThreeBands (const Block& block, Chunk& chunk, int numSamples) noexcept
    {
        const __m128 coefFalling = lanes (smoothers[1].coefFalling, smoothers[2].coefFalling, smoothers[3].coefFalling);
        const __m128 coefRising = lanes (smoothers[1].coefRising, smoothers[2].coefRising, smoothers[3].coefRising);
        __m128 value = lanes (smoothers[1].value, smoothers[2].value, smoothers[3].value);
        __m128 target = lanes (targetGains[1], targetGains[2], targetGains[3]);
        const auto step = [&] (__m128 next)
        {
            target = next;
            const __m128 coefficient = selectLanes (_mm_cmpgt_ps (value, target), coefFalling, coefRising);
            value = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (value, target), coefficient), target);
            return value;
        };

        int j = 0;

        for (; j + 4 <= numSamples; j += 4)
        {
            const auto positions = nextFourPositions (block);
            __m128 targets[4]; // band 1..3, samples in lanes

            for (int band = 1; band < 4; ++band)
            {
                targets[band] = curveGains (block, band, positions);

                if constexpr (withRing)
                    _mm_storeu_ps (chunk.ringCurve[band] + j, positions.read (block.ring[band]));
            }

            const auto rows = Transposed::of (targets[1], targets[2], targets[3], targets[3]);
            Transposed stepped;

            for (int k = 0; k < 4; ++k)
                stepped.rows[k] = step (rows.rows[k]);

            // Lane 3 lands in the meter gains, which the least of the bands then overwrites.
            stepped.to (chunk.bandGain[1] + j, chunk.bandGain[2] + j, chunk.bandGain[3] + j, chunk.meterGain + j);
            storeThreeBandMeterGains (chunk, j);
        }

        for (; j < numSamples; ++j)
        {
            const auto position = nextPosition (block);
            alignas (16) float gains[4];
            _mm_store_ps (gains, step (lanes (curveGain (block, 1, position), curveGain (block, 2, position),
                                              curveGain (block, 3, position))));

            for (int band = 1; band < 4; ++band)
            {
                chunk.bandGain[band][j] = gains[band - 1];

                if constexpr (withRing)
                    chunk.ringCurve[band][j] = position.read (block.ring[band]);
            }

            chunk.meterGain[j] = std::min (std::min (std::min (1.0f, gains[0]), gains[1]), gains[2]);
        }

        alignas (16) float values[2][4];
        _mm_store_ps (values[0], value);
        _mm_store_ps (values[1], target);

        for (int band = 1; band < 4; ++band)
        {
            smoothers[band].value = values[0][band - 1];
            targetGains[band] = values[1][band - 1];
        }

        std::fill_n (chunk.hitHeard, numSamples, false);
    }

    /** curveGain at four positions. */
    QS_ALWAYS_INLINE static __m128 curveGains (const Block& block, int band, const FourTablePositions& positions) noexcept
    {
        const auto& params = block.params;
        const __m128 one = _mm_set1_ps (1.0f);
        __m128 y = positions.read (block.duckA[band]);

        if (params.morph[band] > 0.0f)
            y = _mm_add_ps (y, _mm_mul_ps (_mm_sub_ps (positions.read (block.duckB[band]), y), _mm_set1_ps (params.morph[band])));

        return _mm_sub_ps (one, _mm_mul_ps (_mm_sub_ps (one, y), _mm_set1_ps (params.depth[band])));
    }

    /** The least of 1 and the three bands' gains for four samples from j. The operands go to
        the minimum in the order that gives std::min (a, b)'s result, also for equal values.
    */
    QS_ALWAYS_INLINE static void storeThreeBandMeterGains (Chunk& chunk, int j) noexcept
    {
        __m128 least = _mm_min_ps (_mm_loadu_ps (chunk.bandGain[1] + j), _mm_set1_ps (1.0f));
        least = _mm_min_ps (_mm_loadu_ps (chunk.bandGain[2] + j), least);
        least = _mm_min_ps (_mm_loadu_ps (chunk.bandGain[3] + j), least);
        _mm_storeu_ps (chunk.meterGain + j, least);
    }

    template <int k>
    static float lane (__m128 values) noexcept
    {
        return _mm_cvtss_f32 (_mm_shuffle_ps (values, values, _MM_SHUFFLE (k, k, k, k)));
    }

    static __m128 lanes (float band1, float band2, float band3) noexcept
    {
        return _mm_setr_ps (band1, band2, band3, 1.0f);
    }
};

QS_ALWAYS_INLINE SidechainEngine::Playback SidechainEngine::loadPlayback() const noexcept
{
    Playback playback{ phase, countdown, rampLength, idle, hitPending, {}, {}, {} };
    std::copy (std::begin (keptGains), std::end (keptGains), playback.keptGains);
    std::copy (std::begin (targetGains), std::end (targetGains), playback.targetGains);
    std::copy (std::begin (bandGainSmoothers), std::end (bandGainSmoothers), playback.smoothers);
    return playback;
}

QS_ALWAYS_INLINE void SidechainEngine::storePlayback (const Playback& playback) noexcept
{
    phase = playback.phase;
    countdown = playback.countdown;
    rampLength = playback.rampLength;
    idle = playback.idle;
    hitPending = playback.hitPending;
    std::copy (std::begin (playback.keptGains), std::end (playback.keptGains), keptGains);
    std::copy (std::begin (playback.targetGains), std::end (playback.targetGains), targetGains);
    std::copy (std::begin (playback.smoothers), std::end (playback.smoothers), bandGainSmoothers);
}

//==============================================================================
void SidechainEngine::runControl (Block& block, int offset, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        const auto& params = block.params;
        gatherTriggers (block, offset, numSamples);

        auto playback = loadPlayback();
        auto& triggerCount = scope.triggerCount;

        if (params.multiband)
        {
            if (params.ringOn)
                playback.runThreeBands<true> (block, chunk, triggerCount, numSamples);
            else
                playback.runThreeBands<false> (block, chunk, triggerCount, numSamples);
        }
        else
        {
            if (params.ringOn)
                playback.runFullBand<true> (block, chunk, triggerCount, numSamples);
            else
                playback.runFullBand<false> (block, chunk, triggerCount, numSamples);
        }

        storePlayback (playback);
    });
}

/** Fills the chunk's trigger and gate flags from the three sources the trigger source
    selects: hits of the detector, the block's note-ons and the steps of the tempo grid.
*/
QS_ALWAYS_INLINE void SidechainEngine::gatherTriggers (Block& block, int offset, int numSamples) noexcept
{
    if (block.detectionRuns)
    {
        detector.processBlock (chunk.sidechainMono, numSamples, chunk.fired, chunk.gateOpen);
    }
    else
    {
        std::fill_n (chunk.fired, numSamples, false);
        std::fill_n (chunk.gateOpen, numSamples, false);
    }

    if (block.notesTrigger)
    {
        // Several note-ons at or before a sample give one trigger there.
        for (int j = 0; j < numSamples; ++j)
            while (block.noteIndex < block.numNoteOnOffsets && block.noteOnOffsets[block.noteIndex] <= offset + j)
            {
                chunk.fired[j] = true;
                ++block.noteIndex;
            }

        // Held notes keep the Sustained gate open, also where no note-on falls.
        if (block.heldGate)
            std::fill_n (chunk.gateOpen, numSamples, true);
    }

    if (block.gridRuns)
    {
        for (int j = 0; j < numSamples; ++j)
            if (tempoGridFires (block, lastGridIndex, offset + j))
                chunk.fired[j] = true;
    }
    else
    {
        lastGridIndex = -1;
    }
}

/** A step of the host's tempo grid. After a pause only a step that has just begun fires;
    every later change of step fires, a jump of the host's position included.
*/
QS_ALWAYS_INLINE bool SidechainEngine::tempoGridFires (const Block& block, std::int64_t& lastStep, int sampleIndex) noexcept
{
    const double rate = block.params.rateQuarters;
    const double position = block.ppqPosition + sampleIndex * block.quartersPerSample;
    const double step = std::floor (position / rate + 1e-9);

    // A position the grid cannot count (a host sending nonsense) pauses the grid.
    if (!(std::abs (step) < 9.0e18))
    {
        lastStep = -1;
        return false;
    }

    const auto k = (std::int64_t) step;

    if (k == lastStep)
        return false;

    const bool fires = lastStep != -1 || position - (double) k * rate < 2.0 * block.quartersPerSample;
    lastStep = k;
    return fires;
}
