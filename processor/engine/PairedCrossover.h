#pragma once

#include "processor/engine/Lr4Crossover.h"

#include <emmintrin.h>

/** An Lr4Crossover run with its low-pass and high-pass sections side by side in one SSE2
    register pair: lane 0 the low-pass chain, lane 1 the high-pass chain. Every lane does the
    same double-precision operations in the same order as Biquad::process, and the outputs are
    rounded to float between the two stages as in Lr4Crossover, so the result is identical
    bit for bit; it only takes half the instructions.

    Load it from a crossover at the start of a run of samples and store it back at the end:
    the states live in the pair while it runs.
*/
class PairedCrossover
{
public:
    explicit PairedCrossover (const Lr4Crossover& crossover) noexcept
        : first (crossover.lowPass1, crossover.highPass1)
        , second (crossover.lowPass2, crossover.highPass2)
    {
    }

    void storeStates (Lr4Crossover& crossover) const noexcept
    {
        first.storeStates (crossover.lowPass1, crossover.highPass1);
        second.storeStates (crossover.lowPass2, crossover.highPass2);
    }

    struct Outputs
    {
        float low, high;
    };

    /** Splits one sample: the low-pass and the high-pass chain of the same input. */
    Outputs split (float u) noexcept
    {
        const __m128d y1 = first.process (_mm_set1_pd ((double) u));
        const __m128d y2 = second.process (roundedToFloat (y1));
        const __m128 outputs = _mm_cvtpd_ps (y2);
        return { _mm_cvtss_f32 (outputs), _mm_cvtss_f32 (_mm_shuffle_ps (outputs, outputs, 1)) };
    }

private:
    struct SectionPair
    {
        __m128d b0, b1, b2, a1, a2, s1, s2;

        SectionPair (const Biquad& lane0, const Biquad& lane1) noexcept
            : b0 (_mm_set_pd (lane1.b0, lane0.b0))
            , b1 (_mm_set_pd (lane1.b1, lane0.b1))
            , b2 (_mm_set_pd (lane1.b2, lane0.b2))
            , a1 (_mm_set_pd (lane1.a1, lane0.a1))
            , a2 (_mm_set_pd (lane1.a2, lane0.a2))
            , s1 (_mm_set_pd (lane1.s1, lane0.s1))
            , s2 (_mm_set_pd (lane1.s2, lane0.s2))
        {
        }

        void storeStates (Biquad& lane0, Biquad& lane1) const noexcept
        {
            _mm_storel_pd (&lane0.s1, s1);
            _mm_storeh_pd (&lane1.s1, s1);
            _mm_storel_pd (&lane0.s2, s2);
            _mm_storeh_pd (&lane1.s2, s2);
        }

        // Transposed direct form II, as Biquad::process.
        __m128d process (__m128d u) noexcept
        {
            const __m128d y = _mm_add_pd (_mm_mul_pd (b0, u), s1);
            s1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (b1, u), _mm_mul_pd (a1, y)), s2);
            s2 = _mm_sub_pd (_mm_mul_pd (b2, u), _mm_mul_pd (a2, y));
            return y;
        }
    };

    static __m128d roundedToFloat (__m128d y) noexcept
    {
        return _mm_cvtps_pd (_mm_cvtpd_ps (y));
    }

    SectionPair first, second;
};
