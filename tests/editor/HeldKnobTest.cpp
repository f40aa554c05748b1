// A knob held by the mouse while the host changes what the editor binds it to, or whether it is
// enabled: every gesture the host sees begins and ends on one parameter, and the drag moves only
// the parameter it began on.
#include "EditorProbe.h"

#include "ProcessorTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
/** What a host hears from the processor: gesture begins and ends and value changes, per
    parameter ID. */
class GestureLog : public juce::AudioProcessorListener
{
public:
    explicit GestureLog (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~GestureLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[idOf (index)]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[idOf (index)]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[idOf (index)]; }

    /** Parameters whose begins and ends do not pair up. */
    std::map<juce::String, int> unbalanced() const
    {
        std::map<juce::String, int> result;

        for (const auto& [id, count] : begins)
            result[id] += count;
        for (const auto& [id, count] : ends)
            result[id] -= count;

        std::erase_if (result, [] (const auto& entry)
                       { return entry.second == 0; });
        return result;
    }

    void clear()
    {
        begins.clear();
        ends.clear();
        changes.clear();
    }

    std::map<juce::String, int> begins, ends, changes;

private:
    juce::String idOf (int index) const
    {
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        return parameter != nullptr ? parameter->paramID : juce::String (index);
    }

    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (GestureLog)
};

std::string describe (const std::map<juce::String, int>& counts)
{
    std::string text;

    for (const auto& [id, count] : counts)
        text += id.toStdString() + " " + std::to_string (count) + "; ";

    return text;
}

struct HeldKnobCase
{
    const char* name;
    const char* knob;
    int module;
    bool multibandBefore;
    const char* switchedParameter; // what the host changes while the knob is held
    float switchedTo;
    const char* heldParameter;  // what the drag began on, and must keep driving
    const char* boundAfterward; // what the knob drives once released
    bool enabledAfterward;
    float dragBy; // pixels of each half of the drag: up (negative) raises the value
};

void PrintTo (const HeldKnobCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeldKnob : public ShowingEditorTest,
                 public ::testing::WithParamInterface<HeldKnobCase>
{
protected:
    /** Presses the left button in the middle of the knob. */
    juce::Point<float> press (lu::Knob& knob)
    {
        const auto centre = editor->getLocalPoint (&knob.slider, knob.slider.getLocalBounds().getCentre().toFloat());
        mouse (centre, {});
        mouse (centre, juce::ModifierKeys::leftButtonModifier);
        return centre;
    }

    /** Drags vertically by `pixels` in small steps, the button held. */
    juce::Point<float> drag (juce::Point<float> from, float pixels)
    {
        const auto steps = juce::jmax (1, juce::roundToInt (std::abs (pixels) / 4.0f));

        for (int step = 1; step <= steps; ++step)
            mouse (from.translated (0.0f, pixels * (float) step / (float) steps), juce::ModifierKeys::leftButtonModifier);

        return from.translated (0.0f, pixels);
    }

    void release (juce::Point<float> at) { mouse (at, {}); }

    /** The host changes a parameter, and the editor's 10 Hz tick sees it. */
    void hostSwitches (const char* parameterId, float value)
    {
        setPlainValue (harness.processor, parameterId, value);
        harness.probe().tick();
    }

    GestureLog log{ harness.processor };
};

TEST_P (HeldKnob, KeepsItsParameterUntilReleasedAndEveryGestureEnds)
{
    const auto& c = GetParam();
    const auto probe = harness.probe();
    setPlainValue (harness.processor, "multiband", c.multibandBefore ? 1.0f : 0.0f);
    setPlainValue (harness.processor, "ringOn", c.module == 0 ? 1.0f : 0.0f);
    probe.tick();
    probe.setModule (c.module);
    auto& knob = probe.as<lu::Knob> (c.knob);
    ASSERT_TRUE (knob.isShowing() && knob.isEnabled());

    const auto boundValue = harness.raw (c.boundAfterward);
    log.clear();

    auto at = drag (press (knob), c.dragBy);
    hostSwitches (c.switchedParameter, c.switchedTo);
    release (drag (at, c.dragBy));

    EXPECT_TRUE (log.unbalanced().empty()) << "unmatched gestures: " << describe (log.unbalanced());
    EXPECT_EQ (log.begins[c.heldParameter], 1);
    EXPECT_GT (log.changes[c.heldParameter], 0) << "the drag moved its own parameter";

    std::erase_if (log.changes, [&] (const auto& entry)
                   { return entry.first == c.heldParameter || entry.first == c.switchedParameter; });
    EXPECT_TRUE (log.changes.empty()) << "the drag moved others: " << describe (log.changes);
    if (juce::String (c.boundAfterward) != c.heldParameter)
        EXPECT_FLOAT_EQ (harness.raw (c.boundAfterward), boundValue);

    // Released, the knob follows the editor's rules again.
    probe.tick();
    EXPECT_EQ (knob.isEnabled(), c.enabledAfterward);

    if (c.enabledAfterward)
    {
        EXPECT_DOUBLE_EQ (knob.slider.getValue(), (double) boundValue) << "now showing " << c.boundAfterward;
        log.clear();
        release (drag (press (knob), c.dragBy));
        EXPECT_TRUE (log.unbalanced().empty()) << describe (log.unbalanced());
        EXPECT_EQ (log.begins[c.boundAfterward], 1);
        EXPECT_NE (harness.raw (c.boundAfterward), boundValue);
    }
}

// DEPTH, RING DEPTH and ENV FOLLOW start at their top, so they are dragged down; the others up.
INSTANTIATE_TEST_SUITE_P (
    HostChanges, HeldKnob,
    ::testing::Values (HeldKnobCase{ "depth_while_multiband_goes_on", "depthKnob", 1, false, "multiband", 1.0f, "depth0", "depth2", true, 40.0f },
                       HeldKnobCase{ "morph_while_multiband_goes_on", "morphKnob", 1, false, "multiband", 1.0f, "morph0", "morph2", true, -40.0f },
                       HeldKnobCase{ "ring_depth_while_multiband_goes_on", "ringDepthKnob", 0, false, "multiband", 1.0f, "ringDepth", "ringDepth2", true, 40.0f },
                       HeldKnobCase{ "depth_while_multiband_goes_off", "depthKnob", 1, true, "multiband", 0.0f, "depth2", "depth0", true, 40.0f },
                       HeldKnobCase{ "depth_while_ducking_goes_off", "depthKnob", 1, false, "duckOn", 0.0f, "depth0", "depth0", false, 40.0f },
                       HeldKnobCase{ "ring_env_while_ring_goes_off", "ringEnvKnob", 0, false, "ringOn", 0.0f, "ringEnv", "ringEnv", false, 40.0f },
                       HeldKnobCase{ "sc_gain_while_the_source_becomes_midi", "scGainKnob", 1, false, "source", 1.0f, "scGain", "scGain", false, -40.0f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (ShowingEditorTest, AHeldDepthTakesTheNewBandsColourWithItsParameterAtTheRelease)
{
    const auto probe = harness.probe();
    auto& depth = probe.as<lu::Knob> ("depthKnob");
    const auto colour = [&]
    { return depth.slider.findColour (juce::Slider::rotarySliderFillColourId); };

    const auto centre = editor->getLocalPoint (&depth.slider, depth.slider.getLocalBounds().getCentre().toFloat());
    mouse (centre, juce::ModifierKeys::leftButtonModifier);
    setPlainValue (harness.processor, "multiband", 1.0f);
    probe.tick();

    EXPECT_EQ (probe.band(), 2) << "the rest of the editor moves to MID at once";
    EXPECT_EQ (colour(), lu::Palette::duck) << "held, DEPTH is still the full band's";

    mouse (centre, {});
    EXPECT_EQ (colour(), lu::Palette::time);
}
} // namespace
