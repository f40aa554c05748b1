#pragma once

#include <xmmintrin.h>

/** Per lane: ifSet where the mask lane is all ones, otherwise where it is all zeros. */
inline __m128 selectLanes (__m128 mask, __m128 ifSet, __m128 otherwise) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, otherwise));
}
