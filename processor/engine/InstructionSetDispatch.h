#pragma once

#include "processor/engine/CpuFeatures.h"

/** Marks the lambda that holds a pass's body, so that it is inlined into the wrapper of each
    instruction set and compiled with that set's instructions.
*/
#if defined(__GNUC__) || defined(__clang__)
    #define QS_PASS_BODY __attribute__ ((always_inline))
#else
    #define QS_PASS_BODY
#endif

#if QS_X86_DISPATCH
namespace instructionSetWrappers
{
template <typename Body>
__attribute__ ((target ("avx512f,avx512vl"))) void onAvx512 (Body& body) noexcept
{
    body();
}

template <typename Body>
__attribute__ ((target ("avx"))) void onAvx (Body& body) noexcept
{
    body();
}
} // namespace instructionSetWrappers
#endif

/** Runs a pass compiled for the given instruction set, which the processor must have. The
    body, a lambda marked QS_PASS_BODY, is inlined into one wrapper per set, and so is whatever
    it calls that is itself always inlined (the per-sample steps); anything it calls that is
    not inlined runs as compiled for the baseline. So code built for a wider set is only ever
    reached through a wrapper that the processor can run. The operations are the same on
    every set, and so is the result, bit for bit: no set fuses a product into a sum, since the
    engine is built without contraction.
*/
template <typename Body>
void runOn (InstructionSet set, Body&& body) noexcept
{
#if QS_X86_DISPATCH
    if (set == InstructionSet::avx512)
        return instructionSetWrappers::onAvx512 (body);

    if (set == InstructionSet::avx)
        return instructionSetWrappers::onAvx (body);
#endif

    body();
}
