// Speed of the DSP engine at 48 kHz stereo, in blocks of 64 and 512 samples, each setting
// also given as a ratio to a reference workload (twelve double biquads per channel) timed in
// the same run. Run: quorp_engine_bench [--benchmark_filter=...]
#include "BenchmarkAudio.h"
#include "ReferenceFilterBank.h"

#include "processor/engine/SidechainEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

/** Walks through the benchmark audio block by block, copying each block into buffers
    that the processor may overwrite, so that every pass sees the same input.
*/
class BlockFeeder
{
public:
    explicit BlockFeeder (int size)
        : blockSize (size)
        , left ((size_t) size)
        , right ((size_t) size)
    {
    }

    void next() noexcept
    {
        const auto& audio = BenchmarkAudio::get();

        if (position + blockSize > BenchmarkAudio::length)
            position = 0;

        std::copy_n (audio.left.begin() + position, blockSize, left.begin());
        std::copy_n (audio.right.begin() + position, blockSize, right.begin());
        sidechain[0] = audio.sidechainLeft.data() + position;
        sidechain[1] = audio.sidechainRight.data() + position;
        start = position;
        position += blockSize;
    }

    int blockSize;
    int start = 0;
    int position = 0;
    std::vector<float> left, right;
    const float* sidechain[2]{};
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
            bank.process (feeder.left.data(), feeder.right.data(), blockSize);
            benchmark::DoNotOptimize (feeder.left.data());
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
        bank.process (feeder.left.data(), feeder.right.data(), blockSize);
        benchmark::DoNotOptimize (feeder.left.data());
        samples += blockSize;
    }

    const auto elapsed = std::chrono::steady_clock::now() - begin;
    reportCounters (state, elapsed, samples);

    // The settings compare against the fastest timing of the reference in this run, which
    // makes their ratios, if anything, too high.
    auto& reference = referenceNs()[blockSize];
    reference = std::min (reference, nsPerSample (elapsed, samples));
}

void engine (benchmark::State& state, Setting setting)
{
    const int blockSize = (int) state.range (0);
    auto engine = std::make_unique<SidechainEngine>();
    engine->prepare (BenchmarkAudio::sampleRate, blockSize);
    const auto params = paramsFor (setting);
    const TransportInfo transport;
    const int notePeriod = notePeriodFor (setting);
    BlockFeeder feeder (blockSize);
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

        float* channels[2] = { feeder.left.data(), feeder.right.data() };
        engine->process (channels, 2, feeder.sidechain, 2, blockSize, params, transport,
                         notes.data(), (int) notes.size(), false);
        benchmark::DoNotOptimize (feeder.left.data());
        samples += blockSize;
    }

    reportCounters (state, std::chrono::steady_clock::now() - begin, samples);
    state.counters["triggers"] = (double) engine->scope.triggerCount.load();
}
} // namespace

BENCHMARK (referenceBank)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, defaults, Setting::defaults)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, everythingOn, Setting::everythingOn)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, midiSource, Setting::midiSource)->Arg (64)->Arg (512);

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
