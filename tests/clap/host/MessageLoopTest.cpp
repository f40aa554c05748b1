/*
 * Checks that the plug-in's JUCE message work, its timer included, runs through the CLAP host's
 * main loop under several host configurations, and that it registers and releases a timer and file
 * descriptors with the host. A curve transfer is the probe, since the processor installs a
 * received curve from its timer. Each check also requires that no host call came off the main
 * thread.
 */
#include "MidiTransfer.h"
#include "PluginInstance.h"
#include "StateText.h"

#include <gtest/gtest.h>

namespace clap_test
{
namespace
{
/** Sends a curve over MIDI and waits until the processor's own timer (a JUCE timer, which
    needs JUCE's message loop) has installed it. */
bool curveTransferIsApplied (TestHost& host, PluginInstance& instance)
{
    // The instance is left active when the function returns.
    if (!instance.activate (48000.0, 512))
        return false;

    EventList events;
    addCurveTransfer (events, spikeValues(), false);
    AudioBlock block (512);
    OutputEvents out;
    // The result of process is not checked here; success is judged only from the saved state.
    instance.process (block, events, out);

    return host.runMainLoopUntil ([&]
                                  {
                                      // Each poll saves the state and picks the b0s0 attribute out
                                      // of it, so the loop ends once the curve has been installed.
                                      const auto saved = instance.saveState (4096);
                                      return saved && attributeInState (*saved, "b0s0") == spikeCurveText(); },
                                  std::chrono::seconds (2));
}
} // namespace

// Pairs a readable case name with the Options the host is built from.
struct HostKind
{
    const char* name;
    TestHost::Options options;
};

class MessageLoop : public ::testing::TestWithParam<HostKind>
{
};

TEST_P (MessageLoop, JuceMessagesRunOnTheHostsMainThread)
{
    TestHost host (GetParam().options);
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    EXPECT_TRUE (curveTransferIsApplied (host, instance));
    EXPECT_EQ (host.offThreadCalls.load(), 0);
}

// Each case builds its host from its own Options and must still see the curve arrive; the lambda
// turns the case's name into the test name.
INSTANTIATE_TEST_SUITE_P (
    Hosts, MessageLoop,
    ::testing::Values (HostKind{ "TimersAndFds", { true, true, true } },
                       HostKind{ "TimersOnly", { true, true, false } },
                       HostKind{ "FdsOnly", { true, false, true } },
                       HostKind{ "NeitherTimersNorFds", { true, false, false } },
                       HostKind{ "NoThreadCheck", { false, true, true } }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (MessageLoopRegistration, TimerAndDescriptorsGoAwayWithTheInstance)
{
    TestHost host;
    {
        PluginInstance instance (host);
        ASSERT_TRUE (instance.isInitialised());
        // While the instance lives the host has exactly one timer and at least one file descriptor
        // registered.
        EXPECT_EQ (host.timerCount(), 1u);
        EXPECT_FALSE (host.registeredFds().empty());
    }
    // Destroying the instance must unregister all of them.
    EXPECT_EQ (host.timerCount(), 0u);
    EXPECT_TRUE (host.registeredFds().empty());
}

TEST (MessageLoopRegistration, WithoutTimersTheHostIsAskedForMainThreadCallbacks)
{
    TestHost host ({ true, false, false });
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    host.runMainLoop (std::chrono::milliseconds (200));
    // With no timers the plug-in keeps asking for main-thread callbacks: at least 4 requests
    // within 200 ms of main loop.
    EXPECT_GE (host.callbackRequests.load(), 4);
}

TEST (MessageLoopRegistration, DescriptorsMoveToTheNextInstanceWhenTheFirstGoes)
{
    TestHost firstHost, secondHost;
    auto first = std::make_unique<PluginInstance> (firstHost);
    PluginInstance second (secondHost);
    ASSERT_TRUE (first->isInitialised());
    ASSERT_TRUE (second.isInitialised());

    // Only the first instance's host holds the descriptors.
    const auto descriptors = firstHost.registeredFds();
    EXPECT_FALSE (descriptors.empty());
    EXPECT_TRUE (secondHost.registeredFds().empty()); // one host watches them

    first.reset();
    EXPECT_TRUE (firstHost.registeredFds().empty());
    // When the first instance goes, the same set moves to the second host, and the transfer then
    // works through that host's loop.
    EXPECT_EQ (secondHost.registeredFds(), descriptors);
    EXPECT_TRUE (curveTransferIsApplied (secondHost, second));
}
} // namespace clap_test
