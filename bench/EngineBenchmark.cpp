// Speed of the DSP engine at 48 kHz stereo while the host plays, in blocks of 64 and 512
// samples, each setting also given as a ratio to a reference workload (twelve double biquads per
// channel) timed in the same run; and each setting in blocks of 512 with the host's buffers at
// several offsets within their memory pages.
#include "BenchmarkAudio.h"
#include "BenchmarkRun.h"
#include "BlockFeeder.h"

#include "processor/engine/SidechainEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using BenchmarkRun::Setting;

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

/** The transport of a host that plays the benchmark audio as one 4/4 bar after another. */
TransportInfo transportAt (int sample)
{
    TransportInfo transport;
    transport.isPlaying = true;
    transport.ppqValid = true;
    transport.ppqPosition = BenchmarkRun::ppqAt (sample);
    transport.bpm = BenchmarkRun::bpm;
    transport.barStartValid = true;
    transport.barLengthQuarters = BenchmarkRun::beatsPerBar;
    transport.barStartPpq = std::floor (transport.ppqPosition / transport.barLengthQuarters) * transport.barLengthQuarters;
    return transport;
}

class EngineRun
{
public:
    EngineRun (Setting s, BlockFeeder& f)
        : setting (s)
        , feeder (f)
        , params (paramsFor (s))
    {
        engine->useInstructionSet (BenchmarkRun::instructionSet());
        engine->prepare (BenchmarkAudio::sampleRate, feeder.blockSize);
        notes.reserve (16);
    }

    void processBlock() noexcept
    {
        feeder.next();
        notes.clear();

        for (int at = BenchmarkRun::firstNoteAfter (feeder.start, setting); at < feeder.blockSize;
             at += BenchmarkRun::notePeriodFor (setting))
            notes.push_back (at);

        float* channels[2] = { feeder.left, feeder.right };
        engine->process (channels, 2, feeder.sidechain, 2, feeder.blockSize, params, transportAt (feeder.start),
                         notes.data(), (int) notes.size(), false);
        benchmark::DoNotOptimize (feeder.left);
    }

    /** Bypass on for 100 ms and off again for 200 ms, after which the fade has long ended. */
    void toggleBypass() noexcept
    {
        const int blocksIn100Ms = (int) (0.1 * BenchmarkAudio::sampleRate) / feeder.blockSize + 1;
        processBlock();
        params.bypass = true;

        for (int i = 0; i < blocksIn100Ms; ++i)
            processBlock();

        params.bypass = false;

        for (int i = 0; i < 2 * blocksIn100Ms; ++i)
            processBlock();
    }

    int triggers() const { return engine->scope.triggerCount.load(); }

private:
    Setting setting;
    BlockFeeder& feeder;
    EngineParams params;
    std::unique_ptr<SidechainEngine> engine = std::make_unique<SidechainEngine>();
    std::vector<int> notes;
};

void runEngine (benchmark::State& state, Setting setting, BlockFeeder& feeder)
{
    EngineRun run (setting, feeder);
    BenchmarkRun::timeBlocks (state, run, setting, feeder.blockSize);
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

BENCHMARK_CAPTURE (engine, defaults, Setting::defaults)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, everythingOn, Setting::everythingOn)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, midiSource, Setting::midiSource)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (engine, defaultsAfterBypassToggle, Setting::defaultsAfterBypassToggle)->Arg (64)->Arg (512);

BENCHMARK_CAPTURE (engineAtBufferOffset, defaults, Setting::defaults)->Apply (atBufferOffsets);
BENCHMARK_CAPTURE (engineAtBufferOffset, everythingOn, Setting::everythingOn)->Apply (atBufferOffsets);
BENCHMARK_CAPTURE (engineAtBufferOffset, midiSource, Setting::midiSource)->Apply (atBufferOffsets);
