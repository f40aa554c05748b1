/*
 * Detects AVX and AVX-512 support once, in a namespace-scope object built during static
 * initialisation, and answers every later query from its two cached flags. Where QS_X86_DISPATCH
 * is 0, both flags stay false, so only SSE2 is reported.
 */
#include "processor/engine/CpuFeatures.h"

namespace
{
struct Features
{
    bool avx = false, avx512 = false;

    Features() noexcept
    {
#if QS_X86_DISPATCH
        __builtin_cpu_init();
        avx = __builtin_cpu_supports ("avx") != 0;
        avx512 = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
#endif
    }
};

const Features features;
} // namespace

bool cpuHasAvx() noexcept
{
    return features.avx;
}

bool cpuHasAvx512() noexcept
{
    return features.avx512;
}

bool hasInstructionSet (InstructionSet set) noexcept
{
    switch (set)
    {
        case InstructionSet::sse2: return true;
        case InstructionSet::avx: return cpuHasAvx();
        case InstructionSet::avx512: return cpuHasAvx512();
        // Any value outside the three listed sets reports false.
        default: return false;
    }
}

InstructionSet widestInstructionSet() noexcept
{
    return cpuHasAvx512() ? InstructionSet::avx512 : cpuHasAvx() ? InstructionSet::avx
                                                                 : InstructionSet::sse2;
}
