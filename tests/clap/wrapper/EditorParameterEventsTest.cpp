/*
 * Tests how parameter changes made on the message thread reach the host through the CLAP params
 * flush and the process call. The fixture drives the real plugin in-process and fetches its params
 * extension. turn wraps one change in a gesture, as an editor attachment would, and flush drains
 * the queued events into an OutputEvents the test can inspect. The tests check order, plain units,
 * choice indices, no echo of host input, deferral when the host's queue is full, recovery after an
 * overflow, and sending from process.
 */
#include "HostEvents.h"
#include "InProcessPlugin.h"

#include <clap/ext/params.h>

#include <gtest/gtest.h>

namespace wrapper_test
{
using clap_test::EventList;
using clap_test::OutputEvents;

/** Changes made on the message thread, as the editor's attachments make them, must reach the
    host as gesture-begin, value and gesture-end events. */
class EditorParameterEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isInitialised());
        params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    }

    // Host input is applied during the same flush that sends the queued editor events out.
    void flush (OutputEvents& out, EventList& in)
    {
        params->flush (plugin.get(), in.get(), out.get());
    }

    void flush (OutputEvents& out)
    {
        EventList none;
        flush (out, none);
    }

    // setValueNotifyingHost takes a normalised value, so the plain value is converted first. The
    // host is expected to get the plain value back.
    void turn (juce::RangedAudioParameter& parameter, float plainValue)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
        parameter.endChangeGesture();
    }

    // The CLAP id is read from the wrapper's parameter table entry at the JUCE parameter index.
    clap_id idOf (const juce::String& parameterId)
    {
        auto& parameter = plugin.parameter (parameterId);
        return plugin.wrapper().getParams().getTable().at (static_cast<uint32_t> (parameter.getParameterIndex()))->id;
    }

    clap_test::TestHost host;
    InProcessPlugin plugin{ host };
    const clap_plugin_params_t* params = nullptr;
};

TEST_F (EditorParameterEvents, AGestureReachesTheHostInOrderInPlainUnits)
{
    turn (plugin.parameter ("outGain"), -6.0f);
    // A queued change makes the plugin ask the host for a flush.
    EXPECT_GE (host.flushRequests.load(), 1);

    OutputEvents out;
    flush (out);
    ASSERT_EQ (out.size(), 3u);

    const auto id = idOf ("outGain");
    EXPECT_EQ (out.at (0).type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (reinterpret_cast<const clap_event_param_gesture_t&> (out.at (0)).param_id, id);
    ASSERT_EQ (out.at (1).type, CLAP_EVENT_PARAM_VALUE);
    const auto& value = reinterpret_cast<const clap_event_param_value_t&> (out.at (1));
    EXPECT_EQ (value.param_id, id);
    EXPECT_NEAR (value.value, -6.0, 1.0e-4);
    EXPECT_EQ (out.at (2).type, CLAP_EVENT_PARAM_GESTURE_END);

    // Events leave the queue once, so a second flush finds nothing.
    OutputEvents again;
    flush (again);
    EXPECT_EQ (again.size(), 0u);
}

TEST_F (EditorParameterEvents, AChoiceIsSentAsItsIndex)
{
    turn (plugin.parameter ("lenSync"), 13.0f);
    OutputEvents out;
    flush (out);
    ASSERT_EQ (out.size(), 3u);
    // A choice parameter set to plain 13 goes out as 13.0, its index, not as a normalised
    // fraction.
    EXPECT_EQ (reinterpret_cast<const clap_event_param_value_t&> (out.at (1)).value, 13.0);
}

TEST_F (EditorParameterEvents, HostChangesAreNotEchoedBack)
{
    EventList in;
    in.paramValue (0, idOf ("mix"), 40.0);
    OutputEvents out;
    flush (out, in);
    EXPECT_EQ (out.size(), 0u);
    // The host's value 40 is applied in plain units and, being from the host, yields no output
    // event.
    EXPECT_NEAR (plugin.parameter ("mix").convertFrom0to1 (plugin.parameter ("mix").getValue()), 40.0f, 1.0e-3f);
}

TEST_F (EditorParameterEvents, EventsTheHostCannotTakeYetAreSentLater)
{
    turn (plugin.parameter ("outGain"), 3.0f);
    turn (plugin.parameter ("mix"), 50.0f);

    // Only two events fit: outGain's gesture-begin and value. Its gesture-end and mix's three
    // events wait for the next flush.
    OutputEvents out (2);
    flush (out);
    EXPECT_EQ (out.size(), 2u);

    out.setCapacity (100);
    flush (out);
    // The six events arrive in queue order, so outGain's gesture-end (index 2) comes before mix's
    // gesture-begin (index 3).
    ASSERT_EQ (out.size(), 6u);
    EXPECT_EQ (out.at (2).type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ (out.at (3).type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
}

TEST_F (EditorParameterEvents, AfterAnOverflowTheLatestValuesAreSent)
{
    auto& mix = plugin.parameter ("mix");

    // Thousands of ungestured changes are meant to overflow the editor queue before any flush
    // drains it.
    for (int i = 0; i < 5000; ++i)
        mix.setValueNotifyingHost (static_cast<float> (i % 100) / 100.0f);

    mix.setValueNotifyingHost (mix.convertTo0to1 (77.0f));

    OutputEvents out;
    flush (out);

    double lastMix = -1.0;
    size_t values = 0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        if (out.at (i).type != CLAP_EVENT_PARAM_VALUE)
            continue;

        ++values;
        const auto& value = reinterpret_cast<const clap_event_param_value_t&> (out.at (i));

        if (value.param_id == idOf ("mix"))
            lastMix = value.value;
    }

    EXPECT_NEAR (lastMix, 77.0, 1.0e-3);
    // After an overflow the flush must end with mix at its latest plain value, 77. It must also
    // send at least one value event per processor parameter.
    EXPECT_GE (values, plugin.processor().getParameters().size());
}

TEST_F (EditorParameterEvents, ProcessSendsTheEditorsChangesToo)
{
    // process needs an active plugin: 48 kHz, 1 to 256 frames per block.
    ASSERT_TRUE (plugin.get()->activate (plugin.get(), 48000.0, 1, 256));
    turn (plugin.parameter ("depth0"), 55.0f);

    clap_test::AudioBlock block (256);
    EventList none;
    OutputEvents out;
    const auto process = block.makeProcess (none.get(), out.get(), nullptr, 0);
    ASSERT_EQ (plugin.get()->process (plugin.get(), &process), CLAP_PROCESS_CONTINUE);
    // With no flush call, process's output queue carries the whole gesture: begin, value and end.
    EXPECT_EQ (out.size(), 3u);
    plugin.get()->deactivate (plugin.get());
}
} // namespace wrapper_test
