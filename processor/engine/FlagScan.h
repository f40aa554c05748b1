#pragma once

#include <algorithm>
#include <emmintrin.h>

/** Whether any of the flags is set, sixteen at a time. */
inline bool anySet (const bool* flags, int count) noexcept
{
    int i = 0;

    for (; i + 16 <= count; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (flags + i));

        if (_mm_movemask_epi8 (_mm_cmpeq_epi8 (bytes, _mm_setzero_si128())) != 0xffff)
            return true;
    }

    return std::find (flags + i, flags + count, true) != flags + count;
}
