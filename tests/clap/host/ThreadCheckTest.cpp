/*
 * Checks that main-thread-only entry points refuse calls from a foreign thread, and that the
 * plug-in's notifications reach the host only from the main thread while the audio thread
 * processes.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

#include <thread>

namespace clap_test
{
TEST (ThreadCheck, MainThreadCallsFromAnotherThreadAreRefused)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    const auto saved = instance.saveState (4096);
    ASSERT_TRUE (saved.has_value());

    // Each flag starts at true, so a false afterwards can only come from the call having refused.
    bool loaded = true, created = true, activated = true;
    std::thread other ([&]
                       {
                           loaded = instance.loadState (*saved, 4096);
                           created = instance.gui->create (instance.get(), CLAP_WINDOW_API_X11, false);
                           activated = instance.get()->activate (instance.get(), 48000.0, 1, 512); });
    other.join();

    EXPECT_FALSE (loaded);
    EXPECT_FALSE (created);
    EXPECT_FALSE (activated);
    // The same state loads on the main thread, so the earlier refusal came from the thread and not
    // from the data.
    EXPECT_TRUE (instance.loadState (*saved, 4096));
}

TEST (ThreadCheck, HostNotificationsComeOnTheMainThread)
{
    TestHost host;
    PluginInstance instance (host);
    ASSERT_TRUE (instance.isInitialised());
    ASSERT_TRUE (instance.activate (48000.0, 512));

    // A latency change reported from the audio thread reaches the host from the main thread.
    for (int i = 0; i < 32; ++i)
    {
        AudioBlock block (512);
        EventList events;

        if (i == 0)
            events.paramValue (0, instance.parameterNamed ("Pre-Duck").id, 5.0);

        OutputEvents out;
        instance.process (block, events, out);
    }

    EXPECT_TRUE (host.runMainLoopUntil ([&]
                                        { return host.restartRequests.load() > 0; },
                                        std::chrono::seconds (1)));
    // No main-thread host call may come from the audio thread, even though the change was made
    // there.
    EXPECT_EQ (host.offThreadCalls.load(), 0);
}
} // namespace clap_test
