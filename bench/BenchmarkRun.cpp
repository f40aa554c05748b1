// The reference workload's rows and the counters that every row reports against it.
#include "BenchmarkRun.h"

#include "BenchmarkAudio.h"
#include "BlockFeeder.h"
#include "ReferenceFilterBank.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace BenchmarkRun
{
namespace
{
// Spreads the whole elapsed time over the samples processed, so samples must be above zero.
double nsPerSample (std::chrono::steady_clock::duration elapsed, std::int64_t samples)
{
    return (double) std::chrono::duration_cast<std::chrono::nanoseconds> (elapsed).count() / (double) samples;
}

/** The fastest timing of the reference in this run, by block size; the rows compare against
    it, which makes their ratios, if anything, too high.
*/
std::map<int, double>& referenceNs()
{
    static std::map<int, double> byBlockSize;
    return byBlockSize;
}

void noteReferenceTiming (int blockSize, double ns)
{
    auto& fastest = referenceNs()[blockSize];
    // An entry of zero means not yet timed, since operator[] inserts 0.0. The first timing is
    // stored as is, and later ones can only lower it: 2.1 then 1.9 keeps 1.9.
    fastest = fastest > 0.0 ? std::min (fastest, ns) : ns;
}

double timeReference (int blockSize)
{
    ReferenceFilterBank bank (BenchmarkAudio::sampleRate);
    BlockFeeder feeder (blockSize);
    // Whole batches of 64 blocks run until at least 300 ms have passed. The clock is read only
    // between batches, so its cost stays out of the timing.
    const auto minimumTime = std::chrono::milliseconds (300);
    std::int64_t samples = 0;
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::duration{};

    while (elapsed < minimumTime)
    {
        for (int i = 0; i < 64; ++i)
        {
            feeder.next();
            bank.process (feeder.left, feeder.right, blockSize);
            // Keeps the filtered output observable so the filtering is not optimised away.
            benchmark::DoNotOptimize (feeder.left);
            samples += blockSize;
        }

        elapsed = std::chrono::steady_clock::now() - begin;
    }

    return nsPerSample (elapsed, samples);
}

void referenceBank (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    ReferenceFilterBank bank (BenchmarkAudio::sampleRate);
    BlockFeeder feeder (blockSize);
    std::int64_t samples = 0;
    const auto begin = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        feeder.next();
        bank.process (feeder.left, feeder.right, blockSize);
        benchmark::DoNotOptimize (feeder.left);
        samples += blockSize;
    }

    const auto elapsed = std::chrono::steady_clock::now() - begin;
    reportCounters (state, elapsed, samples);
    // The row's own timing also feeds the fastest-reference map, so rows run after it may be
    // divided by a lower figure than the up-front timing.
    noteReferenceTiming (blockSize, nsPerSample (elapsed, samples));
}

InstructionSet& chosenInstructionSet()
{
    static InstructionSet set = widestInstructionSet();
    return set;
}

bool nameInstructionSet (std::string_view name, InstructionSet& set)
{
    for (const auto [known, candidate] : { std::pair{ "sse2", InstructionSet::sse2 }, std::pair{ "avx", InstructionSet::avx },
                                           std::pair{ "avx512", InstructionSet::avx512 } })
        if (name == known)
        {
            set = candidate;
            return true;
        }

    return false;
}
} // namespace

bool takeInstructionSetArgument (int& argc, char** argv)
{
    constexpr std::string_view prefix = "--instruction_set=";

    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument (argv[i]);

        // Only the first matching argument is taken; any later one is left in argv for
        // benchmark::Initialize.
        if (argument.substr (0, prefix.size()) != prefix)
            continue;

        auto set = InstructionSet::sse2;

        if (!nameInstructionSet (argument.substr (prefix.size()), set) || !hasInstructionSet (set))
            return false;

        chosenInstructionSet() = set;
        // Shifts the remaining pointers down one slot so that Google Benchmark never sees the
        // consumed argument.
        std::memmove (argv + i, argv + i + 1, (size_t) (argc - i - 1) * sizeof (char*));
        --argc;
        return true;
    }

    // With no such argument, the widest set found at start-up stays chosen.
    return true;
}

InstructionSet instructionSet()
{
    return chosenInstructionSet();
}

double ppqAt (int sample)
{
    // At 120 bpm there are two beats a second: sample 48000 gives 48000 * 120 / 60 / 48000 = 2.0
    // quarter notes.
    return sample * bpm / 60.0 / BenchmarkAudio::sampleRate;
}

void timeReferenceUpFront()
{
    // These sizes match the rows' Arg values; a row with any other block size gets no x_reference.
    for (const int blockSize : { 64, 512 })
        noteReferenceTiming (blockSize, timeReference (blockSize));
}

void reportCounters (benchmark::State& state, std::chrono::steady_clock::duration elapsed, std::int64_t samples)
{
    const double ns = nsPerSample (elapsed, samples);
    state.counters["ns_per_sample"] = ns;
    // A second of audio allows 1e9 / 48000 ≈ 20833 ns per sample, so a row at 208 ns per sample
    // shows about 100.
    state.counters["realtime_x"] = 1.0e9 / BenchmarkAudio::sampleRate / ns;

    // Keyed by the row's first argument, its block size; a ratio above 1 means slower than the
    // reference.
    if (const auto found = referenceNs().find ((int) state.range (0)); found != referenceNs().end())
        state.counters["x_reference"] = ns / found->second;
}
} // namespace BenchmarkRun

BENCHMARK (BenchmarkRun::referenceBank)->Name ("referenceBank")->Arg (64)->Arg (512);
