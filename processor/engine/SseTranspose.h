#pragma once

#include <xmmintrin.h>

/** Four rows of four samples each: row k holds sample k of the four sources, so that a loop
    over the rows runs the four sources side by side in the lanes of one register.
*/
struct Transposed
{
    __m128 rows[4];

    static Transposed from (const float* a, const float* b, const float* c, const float* d) noexcept
    {
        return of (_mm_loadu_ps (a), _mm_loadu_ps (b), _mm_loadu_ps (c), _mm_loadu_ps (d));
    }

    static Transposed of (__m128 a, __m128 b, __m128 c, __m128 d) noexcept
    {
        Transposed t{ { a, b, c, d } };
        _MM_TRANSPOSE4_PS (t.rows[0], t.rows[1], t.rows[2], t.rows[3]);
        return t;
    }

    void to (float* a, float* b, float* c, float* d) const noexcept
    {
        __m128 r0 = rows[0], r1 = rows[1], r2 = rows[2], r3 = rows[3];
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (a, r0);
        _mm_storeu_ps (b, r1);
        _mm_storeu_ps (c, r2);
        _mm_storeu_ps (d, r3);
    }
};
