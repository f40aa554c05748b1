// The engine and processor benchmarks:
// quorp_engine_bench [--instruction_set=sse2|avx|avx512] [--benchmark_filter=...]
#include "BenchmarkRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#if QS_BENCH_PROCESSOR
    #include <juce_events/juce_events.h>
#endif
#include <xmmintrin.h>

int main (int argc, char** argv)
{
#if QS_BENCH_PROCESSOR
    // The processor rows build processors, whose parameter trees and timers need JUCE's
    // message machinery, alive for the whole run as in a host.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
#endif

    // As in the plug-in's block processing: subnormals flushed to zero.
    _mm_setcsr (_mm_getcsr() | 0x8040);

    if (!BenchmarkRun::takeInstructionSetArgument (argc, argv))
    {
        std::fputs ("--instruction_set takes sse2, avx or avx512, one that this processor has\n", stderr);
        return 1;
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    BenchmarkRun::timeReferenceUpFront();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
