#pragma once

#include "processor/engine/CpuFeatures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

/** What the engine and processor rows share: their settings, the notes and transport they
    get, and their counters, which include the cost as a ratio to the reference workload timed
    in the same run.
*/
namespace BenchmarkRun
{
enum class Setting
{
    defaults,
    everythingOn,
    midiSource,
    defaultsAfterBypassToggle // the defaults, once bypass has been switched on and off again
};

/** Samples between two note-ons: 100 ms with everything on, 500 ms otherwise. */
inline int notePeriodFor (Setting setting)
{
    return setting == Setting::everythingOn ? 4800 : 24000;
}

/** The offset of the first note-on at or after the given sample of the audio. */
inline int firstNoteAfter (int start, Setting setting)
{
    const int period = notePeriodFor (setting);
    return (period - start % period) % period;
}

/** The transport plays at 120 bpm in 4/4 from the audio's first sample, which starts a bar. */
constexpr double bpm = 120.0;
constexpr int beatsPerBar = 4;
double ppqAt (int sample);

/** The instruction set the engine and processor rows run on: the widest this processor has,
    unless the command line gives --instruction_set=sse2, avx or avx512. Takes that argument
    out of argv; false when it names a set that this processor lacks or none at all.
*/
bool takeInstructionSetArgument (int& argc, char** argv);
InstructionSet instructionSet();

/** Times the reference workload once for each block size, before the rows run, so that every
    row has a ratio even when the reference rows are filtered out.
*/
void timeReferenceUpFront();

/** ns_per_sample (per stereo sample), realtime_x and x_reference of a row that processed
    `samples` samples in `elapsed`.
*/
void reportCounters (benchmark::State& state, std::chrono::steady_clock::duration elapsed, std::int64_t samples);

/** A row's timed loop: one block of `run` per iteration, after the bypass toggle where the
    setting asks for it; then the row's counters and the triggers the run has counted.
*/
template <typename Run>
void timeBlocks (benchmark::State& state, Run& run, Setting setting, int blockSize)
{
    if (setting == Setting::defaultsAfterBypassToggle)
        run.toggleBypass();

    std::int64_t samples = 0;
    const auto begin = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        run.processBlock();
        samples += blockSize;
    }

    reportCounters (state, std::chrono::steady_clock::now() - begin, samples);
    state.counters["triggers"] = (double) run.triggers();
}
} // namespace BenchmarkRun
