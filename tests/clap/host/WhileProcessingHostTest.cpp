// A host loads and saves the state and reads parameters on its main thread while its audio
// thread keeps processing (with parameter events), through the built .clap. The suite name
// ends in "WhileProcessing": scripts/ci/tsan.sh runs these tests under ThreadSanitizer.
#include "PluginInstance.h"
#include "tests/support/RepeatingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace clap_test
{
namespace
{
/** Feeds the plug-in's audio thread block after block until stopped: a tone, sidechain
    clicks, and in every block a few parameter events chosen by the block's number. Notes
    whether every output sample was finite.
*/
struct AudioLoop
{
    using Events = std::function<void (EventList&, int block)>;

    AudioLoop (PluginInstance& instanceToRun, Events eventsForBlock)
        : instance (instanceToRun)
        , events (std::move (eventsForBlock))
    {
    }

    void processBlock()
    {
        constexpr uint32_t blockSize = 512;
        const auto start = static_cast<uint64_t> (thread.stepsRun()) * blockSize;
        AudioBlock block (blockSize);

        for (uint32_t i = 0; i < blockSize; ++i)
        {
            block.mainIn[0][i] = block.mainIn[1][i] = 0.5f * std::sin (0.03f * static_cast<float> (start + i));
            block.sidechain[0][i] = (start + i) % 9600 == 0 ? 1.0f : 0.0f;
        }

        EventList changes;
        events (changes, thread.stepsRun());
        OutputEvents out;
        instance.process (block, changes, out);

        for (const auto& channel : block.out)
            for (const float value : channel)
                if (!std::isfinite (value))
                    allFinite = false;
    }

    PluginInstance& instance;
    Events events;
    std::atomic<bool> allFinite{ true };
    RepeatingThread thread{ [this]
                            { processBlock(); } }; // last: it starts at once
};

class WhileProcessing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (instance.isInitialised());
        ASSERT_TRUE (instance.activate (48000.0, 512));
    }

    void TearDown() override { instance.deactivate(); }

    clap_id idOf (const char* name) const { return instance.parameterNamed (name).id; }

    TestHost host;
    PluginInstance instance{ host };
};
} // namespace

TEST_F (WhileProcessing, StateLoadsAndSavesLeaveTheOutputFinite)
{
    const auto original = instance.saveState (4096);
    ASSERT_TRUE (original.has_value());

    const auto mix = idOf ("Mix"), multiband = idOf ("Multiband"), ringTone = idOf ("Ring Tone");
    AudioLoop audio (instance, [=] (EventList& events, int block)
                     {
                         events.paramValue (0, mix, 20.0 + block % 80);
                         events.paramValue (0, multiband, block / 8 % 2);
                         events.paramValue (0, ringTone, 1000.0 + 100.0 * (block % 50)); });

    for (int round = 0; round < 24; ++round)
    {
        const auto saved = instance.saveState (4096);
        ASSERT_TRUE (saved.has_value());
        ASSERT_TRUE (instance.loadState (round % 2 == 0 ? *original : *saved, 4096));

        for (const auto& info : instance.parameters())
            EXPECT_TRUE (std::isfinite (instance.value (info.id))) << info.name;

        host.runMainLoop (std::chrono::milliseconds (2));
        ASSERT_TRUE (audio.thread.waitForSteps (2));
    }

    audio.thread.stop();
    EXPECT_TRUE (audio.allFinite.load());
    EXPECT_EQ (host.offThreadCalls.load(), 0);
}

TEST_F (WhileProcessing, ParameterEventsReachTheMainThreadAndTheSettledLatencyIsReported)
{
    const auto lookahead = idOf ("Lookahead"), output = idOf ("Output");
    AudioLoop audio (instance, [=] (EventList& events, int block)
                     {
                         // Sweeps for 40 blocks, then holds 5 ms (240 samples at 48 kHz).
                         events.paramValue (0, lookahead, block < 40 ? (block % 5) * 1.0 : 5.0);
                         events.paramValue (0, output, -(block % 24)); });

    ASSERT_TRUE (audio.thread.waitForSteps (40));

    for (int round = 0; round < 40; ++round)
    {
        EXPECT_LE (instance.value (output), 0.0);
        EXPECT_FALSE (instance.text (lookahead, instance.value (lookahead)).empty());
        host.runMainLoop (std::chrono::milliseconds (2));
    }

    ASSERT_TRUE (audio.thread.waitForSteps (40)); // more than 0.3 s at the final 5 ms
    EXPECT_TRUE (host.runMainLoopUntil ([&]
                                        { return instance.latency->get (instance.get()) == 240; },
                                        std::chrono::seconds (2)));
    audio.thread.stop();
    EXPECT_TRUE (audio.allFinite.load());
    EXPECT_EQ (host.offThreadCalls.load(), 0);
}
} // namespace clap_test
