/*
 * Drives audio processing at 48 kHz in 512-frame blocks and checks behaviour at the sample level.
 * The fixture keeps a running sample clock: nextBlock fills the main input from a signal function
 * of the absolute sample index, and run processes the block and advances the clock, so waveforms
 * continue smoothly across blocks. Tests warm up with several event-free blocks and then check
 * ducking from notes and the sidechain, sample-accurate parameter events, cookie use, a missing
 * sidechain, mono input, and finite output under randomised input. The random test prints its seed
 * and takes it from QS_TEST_SEED, so a failing run can be repeated.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>

namespace clap_test
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 512;
// 0.0028 s × 48000 = 134.4 samples, truncated to 134; this matches Lookahead's default of 2.8 ms.
constexpr uint32_t defaultLatency = 134; // 2.8 ms at 48 kHz

float sine (uint64_t sample, double frequency, float amplitude)
{
    // Phase comes from the absolute sample index in double precision, so consecutive blocks join
    // without jumps.
    return amplitude * static_cast<float> (std::sin (2.0 * std::numbers::pi * frequency * static_cast<double> (sample) / sampleRate));
}

double rms (const std::vector<float>& samples, size_t begin, size_t end)
{
    double sum = 0.0;

    for (auto i = begin; i < end; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];

    // Requires end > begin, since an empty range divides by zero.
    return std::sqrt (sum / static_cast<double> (end - begin));
}

uint32_t testSeed()
{
    const auto* fromEnvironment = std::getenv ("QS_TEST_SEED");
    // strtoul in base 10; text that is not a number yields seed 0.
    const auto seed = fromEnvironment != nullptr ? static_cast<uint32_t> (std::strtoul (fromEnvironment, nullptr, 10)) : 20261213u;
    std::cout << "QS_TEST_SEED=" << seed << std::endl;
    return seed;
}
} // namespace

/** An instance at 48 kHz with a running sample clock; each block gets a sine on the main
    input unless the test fills it otherwise. */
class Processing : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (instance.isInitialised()); }

    void activate() { ASSERT_TRUE (instance.activate (sampleRate, blockSize)); }

    AudioBlock nextBlock (std::function<float (uint64_t)> mainSignal)
    {
        // Only the main input is filled here; the sidechain keeps whatever AudioBlock starts with.
        AudioBlock block (blockSize);

        for (uint32_t i = 0; i < blockSize; ++i)
            for (auto& channel : block.mainIn)
                channel[i] = mainSignal (clock + i);

        return block;
    }

    void run (AudioBlock& block, EventList& events)
    {
        OutputEvents out;
        ASSERT_EQ (instance.process (block, events, out), CLAP_PROCESS_CONTINUE);
        // A failed ASSERT returns before this line, so the clock only advances for a block that
        // processed successfully.
        clock += block.frames();
    }

    // "Silent" means no events; the blocks still carry mainSignal.
    void runSilentBlocks (int count, std::function<float (uint64_t)> mainSignal)
    {
        for (int i = 0; i < count; ++i)
        {
            auto block = nextBlock (mainSignal);
            EventList none;
            run (block, none);
        }
    }

    TestHost host;
    PluginInstance instance{ host };
    uint64_t clock = 0;
};

TEST_F (Processing, ANoteDucksTheOutputWhereItIsHeard)
{
    // Set before activation, so the value is applied by a direct flush.
    instance.setValues ({ { "Trigger Source", 1 } }); // MIDI
    activate();
    const auto tone = [] (uint64_t n)
    { return sine (n, 1000.0, 0.5f); };
    // 20 × 512 = 10240 samples are processed before anything is measured.
    runSilentBlocks (20, tone);

    auto before = nextBlock (tone);
    EventList none;
    run (before, none);
    const auto reference = rms (before.out[0], 0, blockSize);
    // A 0.5-amplitude sine has an RMS of about 0.354, so above 0.3 means the tone passes close to
    // unity.
    ASSERT_GT (reference, 0.3);

    constexpr uint32_t noteAt = 100;
    auto hit = nextBlock (tone);
    EventList note;
    note.noteOn (noteAt, 0, 60, 0.8);
    run (hit, note);

    // Before the hit is heard the output is untouched; from there the curve starts at full depth.
    EXPECT_NEAR (rms (hit.out[0], 0, noteAt), reference, 0.05);
    const auto heardAt = noteAt + defaultLatency;
    // The heard position is 100 + 134 = 234, and the 200-sample window 234..434 ends inside the
    // 512-frame block.
    EXPECT_LT (rms (hit.out[0], heardAt, heardAt + 200), 0.25 * reference);
    EXPECT_LT (rms (hit.out[1], heardAt, heardAt + 200), 0.25 * reference);
}

TEST_F (Processing, SidechainHitDucksButSilentSidechainDoesNot)
{
    activate();
    const auto tone = [] (uint64_t n)
    { return sine (n, 700.0, 0.5f); };
    runSilentBlocks (20, tone);

    auto quiet = nextBlock (tone);
    EventList none;
    run (quiet, none);
    const auto reference = rms (quiet.out[0], 0, blockSize);
    ASSERT_GT (reference, 0.3);

    // A loud burst of 3 kHz on the sidechain from sample 64 on.
    auto hit = nextBlock (tone);

    // The burst's phase also uses the absolute clock, and it starts 64 samples into the block.
    for (uint32_t i = 64; i < blockSize; ++i)
        for (auto& channel : hit.sidechain)
            channel[i] = sine (clock + i, 3000.0, 0.9f);

    run (hit, none);
    auto after = nextBlock (tone);
    run (after, none);

    double lowest = reference;

    // 128-sample windows stepped by 64 give starts 0, 64 … 384, seven per block; the minimum is
    // taken over the hit block and the block after it.
    for (uint32_t start = 0; start + 128 <= blockSize; start += 64)
        lowest = std::min ({ lowest, rms (hit.out[0], start, start + 128), rms (after.out[0], start, start + 128) });

    EXPECT_LT (lowest, 0.3 * reference);
}

TEST_F (Processing, AParameterEventTakesEffectAtItsSample)
{
    activate();
    const auto dc = [] (uint64_t)
    { return 0.5f; };
    runSilentBlocks (10, dc);

    constexpr uint32_t changeAt = 256;
    auto block = nextBlock (dc);
    EventList change;
    change.paramValue (changeAt, instance.parameterNamed ("Output").id, -24.0);
    run (block, change);

    // -24 dB is 10^(-1.2) ≈ 0.0631, so the expected level is about 0.0316.
    const auto quieter = 0.5f * std::pow (10.0f, -24.0f / 20.0f);

    for (auto& channel : block.out)
    {
        // With a constant input, the 134-sample delay is invisible, so a level step exactly at
        // changeAt shows that the gain change lands on its own sample.
        EXPECT_NEAR (channel[changeAt - 1], 0.5f, 1.0e-3f);
        EXPECT_NEAR (channel[changeAt], quieter, 1.0e-3f);
        EXPECT_NEAR (channel[blockSize - 1], quieter, 1.0e-3f);
    }

    EXPECT_NEAR (instance.value (instance.parameterNamed ("Output").id), -24.0, 1.0e-4);
}

TEST_F (Processing, EventsUseTheParameterCookie)
{
    activate();
    const auto info = instance.parameterNamed ("Mix");
    auto block = nextBlock ([] (uint64_t)
                            { return 0.0f; });
    EventList change;
    // The cookie from get_info travels with the event; the value read back shows that the event
    // was applied.
    change.paramValue (0, info.id, 25.0, info.cookie);
    run (block, change);
    EXPECT_NEAR (instance.value (info.id), 25.0, 1.0e-4);
}

TEST_F (Processing, WithoutASidechainPortTheMainSignalStillPasses)
{
    activate();
    const auto dc = [] (uint64_t)
    { return 0.25f; };

    for (int i = 0; i < 4; ++i)
    {
        auto block = nextBlock (dc);
        block.withoutSidechainPort();
        EventList none;
        run (block, none);

        // Only the last sample of the fourth block is checked, 2048 samples in, well past the
        // delay.
        if (i == 3)
            for (const auto& channel : block.out)
                EXPECT_NEAR (channel[blockSize - 1], 0.25f, 1.0e-4f);
    }
}

TEST_F (Processing, AMonoMainPairIsProcessed)
{
    activate();

    for (int i = 0; i < 4; ++i)
    {
        AudioBlock block (blockSize, 1, 1, 1);
        // Only channel 0 of the main input and of the output is used.
        std::fill (block.mainIn[0].begin(), block.mainIn[0].end(), -0.4f);
        EventList none;
        run (block, none);

        if (i == 3)
            EXPECT_NEAR (block.out[0][blockSize - 1], -0.4f, 1.0e-4f);
    }
}

TEST_F (Processing, RandomSignalsNotesAndAutomationGiveFiniteOutput)
{
    std::mt19937 random (testSeed());
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::uniform_int_distribution<uint32_t> offset (0, blockSize - 1);
    std::uniform_int_distribution<int> key (0, 127);
    std::uniform_int_distribution<int> channel (0, 15);

    instance.setValues ({ { "Trigger Source", 3 }, { "Multiband", 1 }, { "Ring On", 1 } });
    activate();
    const auto params = instance.parameters();
    // With 41 parameters this picks indices 0..40.
    std::uniform_int_distribution<size_t> whichParam (0, params.size() - 1);

    for (int b = 0; b < 60; ++b)
    {
        AudioBlock block (blockSize);

        for (auto* channels : { &block.mainIn, &block.sidechain })
            for (auto& ch : *channels)
                for (auto& s : ch)
                    s = sample (random);

        EventList events;
        events.noteOn (offset (random), static_cast<int16_t> (channel (random)), static_cast<int16_t> (key (random)), 0.7);
        // Status 0x80 is a MIDI note-off on a random channel; raw MIDI is sent alongside the CLAP
        // note.
        events.midi (offset (random), static_cast<uint8_t> (0x80 | channel (random)), static_cast<uint8_t> (key (random)), 0);
        const auto& param = params[whichParam (random)];
        // Values are drawn from the parameter's plain range, so stepped parameters also receive
        // non-integer values.
        std::uniform_real_distribution<double> value (param.min_value, param.max_value);
        events.paramValue (offset (random), param.id, value (random));
        run (block, events);

        for (const auto& ch : block.out)
            for (const auto s : ch)
                ASSERT_TRUE (std::isfinite (s)) << "block " << b;
    }
}
} // namespace clap_test
