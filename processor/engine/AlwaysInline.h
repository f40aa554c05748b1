#pragma once

/** Marks a per-sample step that must be inlined into its sample loop: called out of line,
    its state would make a round trip through memory in every sample and lengthen the chains
    that each sample waits on.
*/
#if defined(__GNUC__) || defined(__clang__)
    #define QS_ALWAYS_INLINE inline __attribute__ ((always_inline))
#elif defined(_MSC_VER)
    #define QS_ALWAYS_INLINE __forceinline
#else
    #define QS_ALWAYS_INLINE inline
#endif

/** Marks a rare path that must stay out of line, so that the compiler does not hoist its work
    into the common path around it.
*/
#if defined(__GNUC__) || defined(__clang__)
    #define QS_NEVER_INLINE __attribute__ ((noinline))
#elif defined(_MSC_VER)
    #define QS_NEVER_INLINE __declspec(noinline)
#else
    #define QS_NEVER_INLINE
#endif
