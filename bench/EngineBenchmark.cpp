// Speed of the DSP engine at 48 kHz stereo, in blocks of 64 and 512 samples, each setting
// also given as a ratio to a reference workload (twelve double biquads per channel) timed in
// the same run; and each setting in blocks of 512 with the host's buffers at several offsets
// within their memory pages. Run: quorp_engine_bench [--benchmark_filter=...]
#include "BenchmarkAudio.h"
#include "ReferenceFilterBank.h"

#include "processor/engine/SidechainEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include <xmmintrin.h>

namespace
{
enum class Setting
{
    defaults,
    everythingOn,
    midiSource
};

constexpr int lookahead = 134; // the default 2.8 ms at 48 kHz

EngineParams paramsFor (Setting setting)
{
    EngineParams p;
    p.lookaheadSamples = lookahead;

    if (setting == Setting::midiSource)
        p.source = EngineParams::sourceMidi;

    if (setting == Setting::everythingOn)
    {
        p.source = EngineParams::sourceSidechainOrMidi;
        p.multiband = true;
        p.ringOn = true;
        p.ringTone = 6000.0f;
        p.stereo = EngineParams::stereoMid;

        for (int band = 0; band < 4; ++band)
            p.morph[band] = 0.5f;
    }

    return p;
}

int notePeriodFor (Setting setting)
{
    return setting == Setting::everythingOn ? 4800 : 24000; // 100 ms or 500 ms
}

constexpr int floatsPerPage = 4096 / (int) sizeof (float);

int wholePages (int floats)
{
    return (floats + floatsPerPage - 1) / floatsPerPage * floatsPerPage;
}

/** Walks through the benchmark audio block by block, copying each block into buffers
    that the processor may overwrite, so that every pass sees the same input.
*/
class BlockFeeder
{
public:
    /** The main pair copied into one buffer; the sidechain read in place. */
    explicit BlockFeeder (int size)
        : blockSize (size)
        , storage (2 * (size_t) size)
    {
        left = storage.data();
        right = storage.data() + size;
    }

    /** All four channels copied, each into a buffer that starts floatsPastPage floats after a
        page boundary, the buffers a whole number of pages apart: a host's buffers may lie
        anywhere, and these lie at the same offset within their pages.
    */
    BlockFeeder (int size, int floatsPastPage)
        : blockSize (size)
        , storage ((size_t) (4 * wholePages (size + floatsPastPage) + floatsPerPage))
    {
        const auto pageBytes = (std::uintptr_t) floatsPerPage * sizeof (float);
        const auto firstPage = ((std::uintptr_t) storage.data() + pageBytes - 1) & ~(pageBytes - 1);
        float* const first = reinterpret_cast<float*> (firstPage) + floatsPastPage;
        const int stride = wholePages (size + floatsPastPage);

        left = first;
        right = first + stride;
        sidechainCopy[0] = first + 2 * stride;
        sidechainCopy[1] = first + 3 * stride;
    }

    void next() noexcept
    {
        const auto& audio = BenchmarkAudio::get();

        if (position + blockSize > BenchmarkAudio::length)
            position = 0;

        std::copy_n (audio.left.begin() + position, blockSize, left);
        std::copy_n (audio.right.begin() + position, blockSize, right);
        sidechain[0] = audio.sidechainLeft.data() + position;
        sidechain[1] = audio.sidechainRight.data() + position;

        if (sidechainCopy[0] != nullptr)
        {
            for (int c = 0; c < 2; ++c)
                sidechain[c] = std::copy_n (sidechain[c], blockSize, sidechainCopy[c]) - blockSize;
        }

        start = position;
        position += blockSize;
    }

    int blockSize;
    int start = 0;
    int position = 0;
    float* left = nullptr;
    float* right = nullptr;
    const float* sidechain[2]{};

private:
    std::vector<float> storage;
    float* sidechainCopy[2]{};
};

double nsPerSample (std::chrono::steady_clock::duration elapsed, std::int64_t samples)
{
    return (double) std::chrono::duration_cast<std::chrono::nanoseconds> (elapsed).count() / (double) samples;
}

// A first timing of the reference, so that every setting has a ratio even when the
// reference benchmark itself is filtered out.
double timeReference (int blockSize)
{
    ReferenceFilterBank bank (BenchmarkAudio::sampleRate);
    BlockFeeder feeder (blockSize);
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
            benchmark::DoNotOptimize (feeder.left);
            samples += blockSize;
        }

        elapsed = std::chrono::steady_clock::now() - begin;
    }

    return nsPerSample (elapsed, samples);
}

std::map<int, double>& referenceNs()
{
    static std::map<int, double> byBlockSize;
    return byBlockSize;
}

void reportCounters (benchmark::State& state, std::chrono::steady_clock::duration elapsed, std::int64_t samples)
{
    const double ns = nsPerSample (elapsed, samples);
    state.counters["ns_per_sample"] = ns;
    state.counters["realtime_x"] = 1.0e9 / BenchmarkAudio::sampleRate / ns;

    if (const auto found = referenceNs().find ((int) state.range (0)); found != referenceNs().end())
        state.counters["x_reference"] = ns / found->second;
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

    // The settings compare against the fastest timing of the reference in this run, which
    // makes their ratios, if anything, too high.
    auto& reference = referenceNs()[blockSize];
    reference = std::min (reference, nsPerSample (elapsed, samples));
}

void runEngine (benchmark::State& state, Setting setting, BlockFeeder& feeder)
{
    const int blockSize = feeder.blockSize;
    auto engine = std::make_unique<SidechainEngine>();
    engine->prepare (BenchmarkAudio::sampleRate, blockSize);
    const auto params = paramsFor (setting);
    const TransportInfo transport;
    const int notePeriod = notePeriodFor (setting);
    std::vector<int> notes;
    notes.reserve (16);
    std::int64_t samples = 0;
    const auto begin = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        feeder.next();
        notes.clear();

        for (int at = (notePeriod - feeder.start % notePeriod) % notePeriod; at < blockSize; at += notePeriod)
            notes.push_back (at);

        float* channels[2] = { feeder.left, feeder.right };
        engine->process (channels, 2, feeder.sidechain, 2, blockSize, params, transport,
                         notes.data(), (int) notes.size(), false);
        benchmark::DoNotOptimize (feeder.left);
        samples += blockSize;
    }

    reportCounters (state, std::chrono::steady_clock::now() - begin, samples);
    state.counters["triggers"] = (double) engine->scope.triggerCount.load();
}

void engine (benchmark::State& state, Setting setting)
{
    BlockFeeder feeder ((int) state.range (0));
    runEngine (state, setting, feeder);
}

/** The engine with the host's buffers at a given offset (in floats) past a page boundary. */
void engineAtBufferOffset (benchmark::State& state, Setting setting)
{
    BlockFeeder feeder ((int) state.range (0), (int) state.range (1));
    runEngine (state, setting, feeder);
}

/** Blocks of 512 with the buffers on a page boundary, at odd and cache-line steps into a
    page, and near its end.
*/
void atBufferOffsets (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct ({ { 512 }, { 0, 3, 16, 200, 512, 1000 } });
}
} // namespace

BENCHMARK (referenceBank)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, defaults, Setting::defaults)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, everythingOn, Setting::everythingOn)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, midiSource, Setting::midiSource)->Arg (64)->Arg (512);

BENCHMARK_CAPTURE (engineAtBufferOffset, defaults, Setting::defaults)->Apply (atBufferOffsets);
BENCHMARK_CAPTURE (engineAtBufferOffset, everythingOn, Setting::everythingOn)->Apply (atBufferOffsets);
BENCHMARK_CAPTURE (engineAtBufferOffset, midiSource, Setting::midiSource)->Apply (atBufferOffsets);

int main (int argc, char** argv)
{
    // As in the plug-in's block processing: subnormals flushed to zero.
    _mm_setcsr (_mm_getcsr() | 0x8040);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    for (const int blockSize : { 64, 512 })
        referenceNs()[blockSize] = timeReference (blockSize);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
