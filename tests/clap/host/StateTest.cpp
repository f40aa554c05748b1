/*
 * Checks that a state saved by one instance restores into a second instance with its own host,
 * through streams that move a few bytes per call. It also checks that a restore sends no parameter
 * events back, that saved curves travel in the state, and that empty, failing or stuck streams
 * make save or load fail.
 */
#include "PluginInstance.h"
#include "StateText.h"

#include <gtest/gtest.h>

namespace clap_test
{
class State : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (source.isInitialised());
        ASSERT_TRUE (target.isInitialised());
    }

    TestHost sourceHost, targetHost;
    PluginInstance source{ sourceHost };
    PluginInstance target{ targetHost };
};

TEST_F (State, RestoresIntoAFreshInstanceThroughShortWritesAndReads)
{
    source.setValues ({ { "Output", -7.5 }, { "Trigger Source", 2 }, { "Length", 1234.5 }, { "Ring On", 1 }, { "High Duck Depth", 33.3 }, { "Lookahead", 4.5 }, { "Length Sync", 13 } });

    ChunkedOutputStream out (7);
    ASSERT_TRUE (source.state->save (source.get(), out.get()));
    ASSERT_GT (out.bytes.size(), 100u);
    // The check asks for more than size / 7 - 1 write calls. For example, a 140-byte state must
    // take at least 20 writes, so save has to loop over partial writes instead of writing once.
    EXPECT_GT (out.writeCalls, static_cast<int> (out.bytes.size() / 7) - 1);

    ChunkedInputStream in (out.bytes, 5);
    ASSERT_TRUE (target.state->load (target.get(), in.get()));
    // In the same way, a 140-byte state must take more than 28 reads, so load has to keep reading
    // until the stream is exhausted.
    EXPECT_GT (in.readCalls, static_cast<int> (out.bytes.size() / 5));

    for (const auto& info : source.parameters())
        EXPECT_NEAR (target.value (info.id), source.value (info.id), 1.0e-4) << info.name;

    EXPECT_GE (targetHost.parameterRescans, 1);
    // The target's values changed without any parameter events, so the host must be asked to
    // rescan values, and all its notifications must come on the main thread.
    EXPECT_NE (targetHost.parameterRescanFlags & CLAP_PARAM_RESCAN_VALUES, 0u);
    EXPECT_EQ (targetHost.offThreadCalls, 0);
}

TEST_F (State, RestoreSendsNoParameterEventsBackToTheHost)
{
    source.setValues ({ { "Output", 3.0 } });
    const auto saved = source.saveState (4096);
    ASSERT_TRUE (saved.has_value());
    ASSERT_TRUE (target.loadState (*saved, 4096));

    EventList none;
    OutputEvents fromPlugin;
    target.params->flush (target.get(), none.get(), fromPlugin.get());
    EXPECT_EQ (fromPlugin.size(), 0u);
}

TEST_F (State, SavedCurvesTravelWithTheState)
{
    const auto saved = source.saveState (4096);
    ASSERT_TRUE (saved.has_value());
    EXPECT_EQ (attributeInState (*saved, "b0s0"), "0.00000,0.00000,0.0000;0.50000,1.00000,0.6000;1.00000,1.00000,0.0000;");
}

TEST_F (State, EmptyOrBrokenStreamsAreRefusedAndChangeNothing)
{
    target.setValues ({ { "Output", 5.0 } });
    const auto saved = source.saveState (4096);
    ASSERT_TRUE (saved.has_value());

    ChunkedInputStream empty ({}, 16);
    EXPECT_FALSE (target.state->load (target.get(), empty.get()));

    // The saved bytes are valid here, so the refusal this expects must come from the stream
    // itself.
    ChunkedInputStream failing (*saved, 16, 64);
    EXPECT_FALSE (target.state->load (target.get(), failing.get()));

    // Output still holds the 5.0 set before, so neither refused load left part of a state applied.
    EXPECT_NEAR (target.value (target.parameterNamed ("Output").id), 5.0, 1.0e-4);
}

TEST_F (State, SaveFailsWhenTheStreamTakesNothing)
{
    ChunkedOutputStream stuck (0);
    EXPECT_FALSE (source.state->save (source.get(), stuck.get()));
}
} // namespace clap_test
