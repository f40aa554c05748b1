#pragma once

/** What the processor offers beyond the x86-64 baseline, for the code paths chosen at run
    time. Found out once when the library loads, never on the audio thread; false wherever the
    engine is built without those paths (another architecture or compiler).
*/
#if defined(__GNUC__) && defined(__x86_64__)
    #define QS_X86_DISPATCH 1
#else
    #define QS_X86_DISPATCH 0
#endif

bool cpuHasAvx() noexcept;

/** AVX-512 F and VL. */
bool cpuHasAvx512() noexcept;

/** The instruction sets the engine has code paths for; every x86-64 processor has SSE2. */
enum class InstructionSet
{
    sse2,
    avx,
    avx512 // F and VL
};

bool hasInstructionSet (InstructionSet set) noexcept;

/** The widest set this processor has: the one the engine runs on unless told otherwise. */
InstructionSet widestInstructionSet() noexcept;
