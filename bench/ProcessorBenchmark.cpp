// Speed of the whole audio callback, QuorpSidechainProcessor::processBlock, as a host drives it:
// prepared at 48 kHz, one buffer of four channels (the main pair and the sidechain pair), a MIDI
// buffer and a play head that plays, in the engine rows' settings and block sizes. The rows
// differ from the engine rows of the same setting by what the processor adds around the engine:
// the bus channels, the transport, the MIDI, the parameter snapshot and the latency check.
#include "BenchmarkAudio.h"
#include "BenchmarkRun.h"
#include "BlockFeeder.h"

#include "processor/QuorpSidechainProcessor.h"
#include "tests/support/ProcessorTestHelpers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
using BenchmarkRun::Setting;

void applySetting (QuorpSidechainProcessor& processor, Setting setting)
{
    if (setting == Setting::midiSource)
        setPlainValue (processor, "source", 1.0f); // "MIDI"

    if (setting == Setting::everythingOn)
    {
        setPlainValue (processor, "source", 3.0f); // "SC + MIDI"
        setPlainValue (processor, "multiband", 1.0f);
        setPlainValue (processor, "ringOn", 1.0f);
        setPlainValue (processor, "ringTone", 6000.0f);
        setPlainValue (processor, "stereo", 1.0f); // "Mid"

        for (const auto* id : { "morph0", "morph1", "morph2", "morph3" })
            setPlainValue (processor, id, 50.0f);
    }
}

/** A host's play head, playing the benchmark audio as one 4/4 bar after another. */
class PlayingHead : public juce::AudioPlayHead
{
public:
    void moveTo (int sample)
    {
        const double ppq = BenchmarkRun::ppqAt (sample);
        info.setIsPlaying (true);
        info.setBpm (BenchmarkRun::bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ BenchmarkRun::beatsPerBar, 4 });
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (std::floor (ppq / BenchmarkRun::beatsPerBar) * BenchmarkRun::beatsPerBar);
        info.setTimeInSamples (sample);
    }

    juce::Optional<PositionInfo> getPosition() const override { return info; }

private:
    PositionInfo info;
};

class ProcessorRun
{
public:
    ProcessorRun (Setting s, int blockSize)
        : setting (s)
        , buffer (4, blockSize)
        , feeder (blockSize, buffer.getArrayOfWritePointers())
    {
        applySetting (*processor, setting);
        processor->engine.useInstructionSet (BenchmarkRun::instructionSet());
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (BenchmarkAudio::sampleRate, blockSize);
        midi.ensureSize (1024);
    }

    ~ProcessorRun() { processor->setPlayHead (nullptr); }

    void processBlock()
    {
        feeder.next();
        playHead.moveTo (feeder.start);
        midi.clear();

        // Each note-on is released at the end of its block.
        for (int at = BenchmarkRun::firstNoteAfter (feeder.start, setting); at < feeder.blockSize;
             at += BenchmarkRun::notePeriodFor (setting))
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), at);
            midi.addEvent (juce::MidiMessage::noteOff (1, 36), feeder.blockSize - 1);
        }

        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    /** Bypass on for 100 ms and off again for 200 ms, after which the fade has long ended. */
    void toggleBypass()
    {
        const int blocksIn100Ms = (int) (0.1 * BenchmarkAudio::sampleRate) / feeder.blockSize + 1;
        processBlock();
        setPlainValue (*processor, "bypass", 1.0f);

        for (int i = 0; i < blocksIn100Ms; ++i)
            processBlock();

        setPlainValue (*processor, "bypass", 0.0f);

        for (int i = 0; i < 2 * blocksIn100Ms; ++i)
            processBlock();
    }

    int triggers() const { return processor->engine.scope.triggerCount.load(); }

private:
    Setting setting;
    std::unique_ptr<QuorpSidechainProcessor> processor = std::make_unique<QuorpSidechainProcessor>();
    PlayingHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    BlockFeeder feeder;
};

void processor (benchmark::State& state, Setting setting)
{
    ProcessorRun run (setting, (int) state.range (0));
    BenchmarkRun::timeBlocks (state, run, setting, (int) state.range (0));
}
} // namespace

BENCHMARK_CAPTURE (processor, defaults, Setting::defaults)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (processor, everythingOn, Setting::everythingOn)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (processor, midiSource, Setting::midiSource)->Arg (64)->Arg (512);
BENCHMARK_CAPTURE (processor, defaultsAfterBypassToggle, Setting::defaultsAfterBypassToggle)->Arg (64)->Arg (512);
