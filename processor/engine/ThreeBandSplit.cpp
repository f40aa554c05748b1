#include "processor/engine/ThreeBandSplit.h"

#include "processor/engine/CpuFeatures.h"
#include "processor/engine/PairedCrossover.h"

#include <algorithm>

#if QS_X86_DISPATCH
    #include <immintrin.h>
#endif

namespace
{
void splitThreeBandsSse2 (ChannelCrossovers left, ChannelCrossovers right, const float* inLeft, const float* inRight,
                          ThreeBandOutputs out, int numSamples) noexcept
{
    PairedCrossover lows[2] = { PairedCrossover (left.lowSplit), PairedCrossover (right.lowSplit) };
    PairedCrossover compensations[2] = { PairedCrossover (left.lowCompensation), PairedCrossover (right.lowCompensation) };
    PairedCrossover highs[2] = { PairedCrossover (left.highSplit), PairedCrossover (right.highSplit) };
    const float* inputs[2] = { inLeft, inRight };

    for (int i = 0; i < numSamples; ++i)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto [lowPart, upperPart] = lows[channel].split (inputs[channel][i]);
            const auto compensated = compensations[channel].split (lowPart);
            const auto [mid, high] = highs[channel].split (upperPart);
            out.low[channel][i] = compensated.low + compensated.high;
            out.mid[channel][i] = mid;
            out.high[channel][i] = high;
        }
    }

    const ChannelCrossovers crossovers[2] = { left, right };

    for (int channel = 0; channel < 2; ++channel)
    {
        lows[channel].storeStates (crossovers[channel].lowSplit);
        compensations[channel].storeStates (crossovers[channel].lowCompensation);
        highs[channel].storeStates (crossovers[channel].highSplit);
    }
}
} // namespace

#if QS_X86_DISPATCH
namespace
{
/** The bands of sample i from the compensation's outputs and the high split's, each in the
    lanes left low-pass, left high-pass, right low-pass, right high-pass; the low band is the
    sum of the compensation's two.
*/
void storeBands (ThreeBandOutputs& out, int i, __m128 compensated, __m128 midHigh) noexcept
{
    const __m128 low = _mm_add_ps (compensated, _mm_shuffle_ps (compensated, compensated, _MM_SHUFFLE (2, 3, 0, 1)));

    alignas (16) float lows4[4], midHigh4[4];
    _mm_store_ps (lows4, low);
    _mm_store_ps (midHigh4, midHigh);
    out.low[0][i] = lows4[0];
    out.low[1][i] = lows4[2];
    out.mid[0][i] = midHigh4[0];
    out.high[0][i] = midHigh4[1];
    out.mid[1][i] = midHigh4[2];
    out.high[1][i] = midHigh4[3];
}

/** One crossover of both channels in two AVX registers: lanes left low-pass, left
    high-pass, right low-pass, right high-pass; the first and the second section of each chain.
    No FMA: products and sums round one at a time, as in Biquad::process.
*/
struct QuadCrossover
{
    struct Sections
    {
        __m256d b0, b1, b2, a1, a2, s1, s2;
    };

    Sections first, second;

    __attribute__ ((target ("avx"))) static Sections load (const Biquad& l0, const Biquad& l1, const Biquad& r0, const Biquad& r1) noexcept
    {
        return { _mm256_set_pd (r1.b0, r0.b0, l1.b0, l0.b0), _mm256_set_pd (r1.b1, r0.b1, l1.b1, l0.b1),
                 _mm256_set_pd (r1.b2, r0.b2, l1.b2, l0.b2), _mm256_set_pd (r1.a1, r0.a1, l1.a1, l0.a1),
                 _mm256_set_pd (r1.a2, r0.a2, l1.a2, l0.a2), _mm256_set_pd (r1.s1, r0.s1, l1.s1, l0.s1),
                 _mm256_set_pd (r1.s2, r0.s2, l1.s2, l0.s2) };
    }

    __attribute__ ((target ("avx"))) static void store (const Sections& s, Biquad& l0, Biquad& l1, Biquad& r0, Biquad& r1) noexcept
    {
        alignas (32) double states[2][4];
        _mm256_store_pd (states[0], s.s1);
        _mm256_store_pd (states[1], s.s2);
        l0.s1 = states[0][0], l1.s1 = states[0][1], r0.s1 = states[0][2], r1.s1 = states[0][3];
        l0.s2 = states[1][0], l1.s2 = states[1][1], r0.s2 = states[1][2], r1.s2 = states[1][3];
    }

    __attribute__ ((target ("avx"))) QuadCrossover (const Lr4Crossover& l, const Lr4Crossover& r) noexcept
        : first (load (l.lowPass1, l.highPass1, r.lowPass1, r.highPass1))
        , second (load (l.lowPass2, l.highPass2, r.lowPass2, r.highPass2))
    {
    }

    __attribute__ ((target ("avx"))) void storeStates (Lr4Crossover& l, Lr4Crossover& r) const noexcept
    {
        store (first, l.lowPass1, l.highPass1, r.lowPass1, r.highPass1);
        store (second, l.lowPass2, l.highPass2, r.lowPass2, r.highPass2);
    }

    __attribute__ ((target ("avx"))) static __m256d step (Sections& s, __m256d u) noexcept
    {
        const __m256d y = _mm256_add_pd (_mm256_mul_pd (s.b0, u), s.s1);
        s.s1 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (s.b1, u), _mm256_mul_pd (s.a1, y)), s.s2);
        s.s2 = _mm256_sub_pd (_mm256_mul_pd (s.b2, u), _mm256_mul_pd (s.a2, y));
        return y;
    }

    /** Both chains of both channels; inputs and outputs are floats, rounded between the two
        sections as a float crossover rounds them.
    */
    __attribute__ ((target ("avx"))) __m128 split (__m128 inputs) noexcept
    {
        const __m256d y1 = step (first, _mm256_cvtps_pd (inputs));
        return _mm256_cvtpd_ps (step (second, _mm256_cvtps_pd (_mm256_cvtpd_ps (y1))));
    }
};

/** The low split over a stretch of samples; each row of parts holds one sample's lanes:
    left low, left high, right low, right high. */
__attribute__ ((target ("avx"))) inline void splitLowStretch (QuadCrossover& lows, const float* inLeft, const float* inRight,
                                                              int count, float (*parts)[4]) noexcept
{
    for (int k = 0; k < count; ++k)
        _mm_store_ps (parts[k], lows.split (_mm_set_ps (inRight[k], inRight[k], inLeft[k], inLeft[k])));
}

__attribute__ ((target ("avx"))) void splitThreeBandsAvx (ChannelCrossovers left, ChannelCrossovers right, const float* inLeft,
                                                          const float* inRight, ThreeBandOutputs out, int numSamples) noexcept
{
    QuadCrossover lows (left.lowSplit, right.lowSplit);
    QuadCrossover compensations (left.lowCompensation, right.lowCompensation);
    QuadCrossover highs (left.highSplit, right.highSplit);

    // The low split first over a stretch, then the two crossovers that take its parts: each
    // loop carries few enough chains for the processor to keep them all in flight.
    constexpr int stretch = 64;
    alignas (16) float parts[stretch][4];

    for (int start = 0; start < numSamples; start += stretch)
    {
        const int count = std::min (stretch, numSamples - start);
        splitLowStretch (lows, inLeft + start, inRight + start, count, parts);

        for (int k = 0; k < count; ++k)
        {
            // Lanes: left low, left high, right low, right high.
            const int i = start + k;
            const __m128 part = _mm_load_ps (parts[k]);
            const __m128 compensated = compensations.split (_mm_shuffle_ps (part, part, _MM_SHUFFLE (2, 2, 0, 0)));
            const __m128 midHigh = highs.split (_mm_shuffle_ps (part, part, _MM_SHUFFLE (3, 3, 1, 1)));
            storeBands (out, i, compensated, midHigh);
        }
    }

    lows.storeStates (left.lowSplit, right.lowSplit);
    compensations.storeStates (left.lowCompensation, right.lowCompensation);
    highs.storeStates (left.highSplit, right.highSplit);
}

    #define QS_AVX512 __attribute__ ((target ("avx512f,avx512vl")))

/** The compensation and the high split of both channels in two AVX-512 registers, the first
    and the second section of each chain: lanes 0 to 3 the compensation, lanes 4 to 7 the high
    split, each as left low-pass, left high-pass, right low-pass, right high-pass.
*/
struct OctoCrossover
{
    struct Sections
    {
        __m512d b0, b1, b2, a1, a2, s1, s2;
    };

    using Lanes = Biquad* [8];

    Lanes firstLanes, secondLanes;
    Sections first, second;

    QS_AVX512 OctoCrossover (ChannelCrossovers left, ChannelCrossovers right) noexcept
        : firstLanes{ &left.lowCompensation.lowPass1, &left.lowCompensation.highPass1,
                      &right.lowCompensation.lowPass1, &right.lowCompensation.highPass1,
                      &left.highSplit.lowPass1, &left.highSplit.highPass1,
                      &right.highSplit.lowPass1, &right.highSplit.highPass1 }
        , secondLanes{ &left.lowCompensation.lowPass2, &left.lowCompensation.highPass2,
                       &right.lowCompensation.lowPass2, &right.lowCompensation.highPass2,
                       &left.highSplit.lowPass2, &left.highSplit.highPass2,
                       &right.highSplit.lowPass2, &right.highSplit.highPass2 }
        , first (load (firstLanes))
        , second (load (secondLanes))
    {
    }

    QS_AVX512 void storeStates() const noexcept
    {
        store (first, firstLanes);
        store (second, secondLanes);
    }

    struct Outputs
    {
        __m128 compensated, midHigh;
    };

    /** The parts of the low split, in the lanes left low, left high, right low, right high,
        each into the low-pass and the high-pass chain of its crossover.
    */
    QS_AVX512 Outputs split (__m128 parts) noexcept
    {
        const __m256 inputs = _mm256_set_m128 (_mm_shuffle_ps (parts, parts, _MM_SHUFFLE (3, 3, 1, 1)),
                                               _mm_shuffle_ps (parts, parts, _MM_SHUFFLE (2, 2, 0, 0)));
        const __m512d y1 = step (first, _mm512_cvtps_pd (inputs));
        const __m256 outputs = _mm512_cvtpd_ps (step (second, _mm512_cvtps_pd (_mm512_cvtpd_ps (y1))));
        return { _mm256_castps256_ps128 (outputs), _mm256_extractf128_ps (outputs, 1) };
    }

private:
    QS_AVX512 static __m512d gather (const Lanes& lanes, double Biquad::*field) noexcept
    {
        return _mm512_set_pd (lanes[7]->*field, lanes[6]->*field, lanes[5]->*field, lanes[4]->*field,
                              lanes[3]->*field, lanes[2]->*field, lanes[1]->*field, lanes[0]->*field);
    }

    QS_AVX512 static Sections load (const Lanes& lanes) noexcept
    {
        return { gather (lanes, &Biquad::b0), gather (lanes, &Biquad::b1), gather (lanes, &Biquad::b2),
                 gather (lanes, &Biquad::a1), gather (lanes, &Biquad::a2), gather (lanes, &Biquad::s1),
                 gather (lanes, &Biquad::s2) };
    }

    QS_AVX512 static void store (const Sections& s, const Lanes& lanes) noexcept
    {
        alignas (64) double states[2][8];
        _mm512_store_pd (states[0], s.s1);
        _mm512_store_pd (states[1], s.s2);

        for (int lane = 0; lane < 8; ++lane)
        {
            lanes[lane]->s1 = states[0][lane];
            lanes[lane]->s2 = states[1][lane];
        }
    }

    QS_AVX512 static __m512d step (Sections& s, __m512d u) noexcept
    {
        const __m512d y = _mm512_add_pd (_mm512_mul_pd (s.b0, u), s.s1);
        s.s1 = _mm512_add_pd (_mm512_sub_pd (_mm512_mul_pd (s.b1, u), _mm512_mul_pd (s.a1, y)), s.s2);
        s.s2 = _mm512_sub_pd (_mm512_mul_pd (s.b2, u), _mm512_mul_pd (s.a2, y));
        return y;
    }
};

/** As the AVX path, with the two crossovers that take the low split's parts side by side in
    AVX-512 registers: half the instructions for them. (Running the low split in the same loop
    is slower: the loop then waits on the low split's chains.)
*/
QS_AVX512 void splitThreeBandsAvx512 (ChannelCrossovers left, ChannelCrossovers right, const float* inLeft,
                                      const float* inRight, ThreeBandOutputs out, int numSamples) noexcept
{
    QuadCrossover lows (left.lowSplit, right.lowSplit);
    OctoCrossover upper (left, right);
    constexpr int stretch = 64;
    alignas (16) float parts[stretch][4];

    for (int start = 0; start < numSamples; start += stretch)
    {
        const int count = std::min (stretch, numSamples - start);
        splitLowStretch (lows, inLeft + start, inRight + start, count, parts);

        for (int k = 0; k < count; ++k)
        {
            const auto [compensated, midHigh] = upper.split (_mm_load_ps (parts[k]));
            storeBands (out, start + k, compensated, midHigh);
        }
    }

    lows.storeStates (left.lowSplit, right.lowSplit);
    upper.storeStates();
}

} // namespace
#endif

void splitThreeBandsOn (InstructionSet set, ChannelCrossovers left, ChannelCrossovers right, const float* inLeft,
                        const float* inRight, ThreeBandOutputs outputs, int numSamples) noexcept
{
#if QS_X86_DISPATCH
    if (set == InstructionSet::avx512)
    {
        splitThreeBandsAvx512 (left, right, inLeft, inRight, outputs, numSamples);
        return;
    }

    if (set == InstructionSet::avx)
    {
        splitThreeBandsAvx (left, right, inLeft, inRight, outputs, numSamples);
        return;
    }
#endif

    splitThreeBandsSse2 (left, right, inLeft, inRight, outputs, numSamples);
}

void splitThreeBands (ChannelCrossovers left, ChannelCrossovers right, const float* inLeft, const float* inRight,
                      ThreeBandOutputs outputs, int numSamples) noexcept
{
    splitThreeBandsOn (widestInstructionSet(), left, right, inLeft, inRight, outputs, numSamples);
}
