/*
 * Checks how the plug-in reports latency through the CLAP latency extension: a parameter change
 * while active asks the host for a restart only after the change has held a while, and a state
 * restore informs the host directly when inactive but asks for a restart when active. The expected
 * values are samples, read from latency get after each activation.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

namespace clap_test
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 512;
} // namespace

class Latency : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (instance.isInitialised()); }

    // Only the first block carries firstEvents; the others get an empty list, and every block is
    // fresh silence of blockSize frames.
    void runBlocks (int count, EventList& firstEvents)
    {
        for (int i = 0; i < count; ++i)
        {
            AudioBlock block (blockSize);
            EventList none;
            OutputEvents out;
            ASSERT_EQ (instance.process (block, i == 0 ? firstEvents : none, out), CLAP_PROCESS_CONTINUE);
        }
    }

    TestHost host;
    PluginInstance instance{ host };
};

TEST_F (Latency, ANewLatencyWhileActiveAsksForARestartAfterItHolds)
{
    ASSERT_TRUE (instance.activate (sampleRate, blockSize));
    ASSERT_EQ (instance.latency->get (instance.get()), 134u);

    EventList change;
    change.paramValue (0, instance.parameterNamed ("Lookahead").id, 10.0);
    // 20 blocks of 512 samples are 10240 samples, about 0.213 s at 48 kHz.
    runBlocks (20, change); // 0.21 s: not yet held long enough
    host.runMainLoop (std::chrono::milliseconds (50));
    EXPECT_EQ (host.restartRequests.load(), 0);

    EventList none;
    // Together 32 blocks, 16384 samples, about 0.341 s.
    runBlocks (12, none); // past 0.3 s
    EXPECT_TRUE (host.runMainLoopUntil ([this]
                                        { return host.restartRequests.load() > 0; },
                                        std::chrono::seconds (2)));
    EXPECT_EQ (host.latencyChangedCalls, 0); // not allowed while active

    // The new latency shows after deactivating and reactivating, as a host would on the restart
    // request.
    instance.deactivate();
    ASSERT_TRUE (instance.activate (sampleRate, blockSize));
    EXPECT_EQ (instance.latency->get (instance.get()), 480u);
    EXPECT_EQ (host.offThreadCalls.load(), 0);
}

TEST_F (Latency, AStateRestoreWhileInactiveTellsTheHostAtOnce)
{
    // The state comes from a second instance with its own host, so the instance under test learns
    // the values only by loading them.
    TestHost otherHost;
    PluginInstance other (otherHost);
    ASSERT_TRUE (other.isInitialised());
    other.setValues ({ { "Lookahead", 5.0 }, { "Pre-Duck", 2.5 } });
    const auto saved = other.saveState (1024);
    ASSERT_TRUE (saved.has_value());

    // 1024 is the most bytes each stream call passes.
    ASSERT_TRUE (instance.loadState (*saved, 1024));
    host.runMainLoop (std::chrono::milliseconds (30));
    EXPECT_GE (host.latencyChangedCalls, 1);
    EXPECT_EQ (host.restartRequests.load(), 0);
    EXPECT_EQ (instance.latency->get (instance.get()), 360u); // 240 + 120 at the processor's 48 kHz
}

TEST_F (Latency, AStateRestoreWhileActiveAsksForARestart)
{
    ASSERT_TRUE (instance.activate (44100.0, blockSize));
    TestHost otherHost;
    PluginInstance other (otherHost);
    ASSERT_TRUE (other.isInitialised());
    other.setValues ({ { "Lookahead", 10.0 } });
    const auto saved = other.saveState (1024);
    ASSERT_TRUE (saved.has_value());

    ASSERT_TRUE (instance.loadState (*saved, 1024));
    // Active at 44.1 kHz, the restore must lead to a restart request within a second.
    EXPECT_TRUE (host.runMainLoopUntil ([this]
                                        { return host.restartRequests.load() > 0; },
                                        std::chrono::seconds (1)));

    instance.deactivate();
    ASSERT_TRUE (instance.activate (44100.0, blockSize));
    EXPECT_EQ (instance.latency->get (instance.get()), 441u);
}
} // namespace clap_test
