/*
 * Activates a plugin instance under a test host at several sample rates and maximum block sizes,
 * checks the latency it then reports, runs one block of that size and requires every output sample
 * to be finite. Two more tests cover activating again at another rate after deactivation, and
 * refusing a zero rate or a zero block size.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace clap_test
{
struct ActivationCase
{
    double sampleRate;
    uint32_t maxFrames;
    uint32_t expectedLatency; // the default lookahead of 2.8 ms in samples
};

class Activation : public ::testing::TestWithParam<ActivationCase>
{
};

TEST_P (Activation, PreparesAtTheHostRateAndReportsTheLatency)
{
    const auto& c = GetParam();
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    ASSERT_TRUE (instance.activate (c.sampleRate, c.maxFrames));
    EXPECT_EQ (instance.latency->get (instance.get()), c.expectedLatency);

    AudioBlock block (c.maxFrames);
    EventList events;
    OutputEvents out;
    EXPECT_EQ (instance.process (block, events, out), CLAP_PROCESS_CONTINUE);

    for (const auto& channel : block.out)
        for (const auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}

// The latency is 2.8 ms rounded to whole samples: 44100 × 0.0028 = 123.48 gives 123, 48000 gives
// 134.4 and so 134, and 96000 gives 268.8 and so 269.
INSTANTIATE_TEST_SUITE_P (HostRates, Activation,
                          ::testing::Values (ActivationCase{ 44100.0, 512, 123 },
                                             ActivationCase{ 48000.0, 512, 134 },
                                             ActivationCase{ 48000.0, 64, 134 },
                                             ActivationCase{ 96000.0, 4096, 269 }));

TEST (ActivationLifecycle, ReactivatesAfterDeactivateAtAnotherRate)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());

    ASSERT_TRUE (instance.activate (48000.0, 256));
    instance.deactivate();
    ASSERT_TRUE (instance.activate (44100.0, 1024));
    // 123 is the 44.1 kHz value, so the reported latency follows the second activation, not the
    // first.
    EXPECT_EQ (instance.latency->get (instance.get()), 123u);
}

TEST (ActivationLifecycle, RefusesANonsenseConfiguration)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    EXPECT_FALSE (instance.activate (0.0, 512));
    EXPECT_FALSE (instance.activate (48000.0, 0));
}
} // namespace clap_test
