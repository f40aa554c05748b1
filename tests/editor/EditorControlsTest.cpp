// The controls: what each says and shows, its role colour, its tooltip, its menu items, and that
// each one drives the parameter it is attached to.
#include "EditorProbe.h"

#include "ProcessorTestHelpers.h"
#include "editor/PresetShapes.h"
#include "processor/ChoiceLists.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
// ---------------------------------------------------------------------------------------------
// Menus

struct MenuCase
{
    // Name the probe looks the combo box up by, also used as the test's name.
    const char* box;
    // Function returning the choice list the box must show, in order.
    const juce::StringArray& (*choices)();
};

class Menu : public ::testing::TestWithParam<MenuCase>
{
protected:
    EditorHarness harness;
};

// Item i must show choice i with id i + 1, since a ComboBox id of 0 means nothing is selected.
// ControlDrive relies on the same order when it maps item indices to choice values.
TEST_P (Menu, ListsItsChoicesInOrderWithIdsFromOne)
{
    harness.open();
    const auto& box = harness.probe().as<juce::ComboBox> (GetParam().box);
    const auto& choices = GetParam().choices();

    // The counts must match before the loop indexes the box by choice positions.
    ASSERT_EQ (box.getNumItems(), choices.size());

    for (int i = 0; i < choices.size(); ++i)
    {
        EXPECT_EQ (box.getItemText (i), choices[i]) << i;
        EXPECT_EQ (box.getItemId (i), i + 1) << i;
    }
}

// lenSyncBox and rateBox share the note-division list, and each case is named after its box.
INSTANTIATE_TEST_SUITE_P (Boxes, Menu,
                          ::testing::Values (MenuCase{ "carrierBox", getRingCarrierChoices }, MenuCase{ "stereoBox", getStereoModeChoices },
                                             MenuCase{ "soloBox", getBandSoloChoices }, MenuCase{ "sourceBox", getTriggerSourceChoices },
                                             MenuCase{ "detModeBox", getDetectionModeChoices }, MenuCase{ "lenModeBox", getLengthModeChoices },
                                             MenuCase{ "lenSyncBox", getNoteDivisionChoices }, MenuCase{ "rateBox", getNoteDivisionChoices },
                                             MenuCase{ "presetBox", getPresetNames }),
                          [] (const auto& info)
                          { return std::string (info.param.box); });

// Right after opening, no preset is selected, so the box shows PRESETS as its placeholder and has
// no text of its own.
TEST (PresetMenu, ShowsPresetsWhileNothingIsChosen)
{
    EditorHarness harness;
    harness.open();
    const auto& box = harness.probe().as<juce::ComboBox> ("presetBox");

    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "PRESETS");
    EXPECT_EQ (box.getText(), "");
}

// ---------------------------------------------------------------------------------------------
// Texts, colours and tooltips

struct LookCase
{
    // Name the probe finds the control by, also used as the case name.
    const char* control;
    const char* text;    // button text; nullptr: not a button
    juce::uint32 colour; // the role colour; 0: none
    // Expected tooltip text, empty for controls that show none.
    const char* tooltip;
};

class ControlLook : public ::testing::TestWithParam<LookCase>
{
protected:
    EditorHarness harness;
};

// A knob's tooltip is set on its inner slider, which is what the mouse rests on, and other
// controls are read directly. A control with no tooltip client returns a marker that no expected
// text matches.
juce::String tooltipOf (juce::Component& control)
{
    if (auto* knob = dynamic_cast<lu::Knob*> (&control))
        return knob->slider.getTooltip();

    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&control))
        return client->getTooltip();

    return "(no tooltip client)";
}

TEST_P (ControlLook, HasItsTextColourAndTooltip)
{
    const auto& c = GetParam();
    harness.open();
    auto& control = harness.probe().control (c.control);

    EXPECT_EQ (tooltipOf (control), juce::String (c.tooltip));

    // The reference cast throws bad_cast for a control that is not a TextButton, failing the case.
    if (c.text != nullptr)
        EXPECT_EQ (dynamic_cast<juce::TextButton&> (control).getButtonText(), juce::String (c.text));

    // Knobs take their role colour as the slider's rotary fill, and no knob may carry the origin
    // property. Coloured non-knobs must be toggling buttons that hold the colour in a colour
    // property. Uncoloured buttons neither toggle nor hold a colour, and boxes with no colour get
    // no further check.
    if (auto* knob = dynamic_cast<lu::Knob*> (&control))
    {
        EXPECT_EQ (knob->slider.findColour (juce::Slider::rotarySliderFillColourId).getARGB(), c.colour);
        EXPECT_FALSE (knob->slider.getProperties().contains ("origin")) << "no knob is bipolar";
    }
    else if (c.colour != 0)
    {
        // Both sides go through int64, since ARGB values with a full alpha byte exceed the signed
        // 32-bit range.
        EXPECT_EQ ((juce::int64) control.getProperties()["colour"], (juce::int64) c.colour);
        EXPECT_TRUE (dynamic_cast<juce::Button&> (control).getClickingTogglesState());
    }
    else if (auto* button = dynamic_cast<juce::Button*> (&control))
    {
        EXPECT_FALSE (button->getClickingTogglesState()) << "tabs and commands are set by the editor";
        EXPECT_FALSE (control.getProperties().contains ("colour"));
    }
}

// Role colours by section, as ARGB values shared by each section's knobs and toggle buttons.
constexpr juce::uint32 duck = 0xff5fd6ff, bands = 0xffb08cff, trigger = 0xff45c8ff, output = 0xffff5cc6,
                       bypass = 0xffff4b5c, ring = 0xffff7be3, time = 0xffffb63b;

// Mix and output expect an empty tooltip, and the Tooltips test below checks that no tip window
// appears over them.
INSTANTIATE_TEST_SUITE_P (
    Controls, ControlLook,
    ::testing::Values (
        LookCase{ "ringButton", "RING", ring, "Ring modulator on the sidechain, first in the chain. Its amount follows its own curve." },
        LookCase{ "duckButton", "DUCK", duck, "Volume ducking (default), after the ring mod: it can clean up or shape the ring." },
        LookCase{ "multibandButton", "MULTIBAND", bands, "Split into 3 bands (LOW / MID / HIGH). Each band has its own ring and ducking curves and depths." },
        LookCase{ "bypassButton", "BYPASS", bypass, "Bypass the effect (latency is kept, 10 ms crossfade)." },
        LookCase{ "ringTab", "RING", 0, "Edit the ring curve: how much ring mod after each hit (up = more ring). The ducking curve is shown dashed." },
        LookCase{ "duckingTab", "DUCKING", 0, "Edit the ducking curve: the volume after each hit (down = quieter)." },
        LookCase{ "bandTab0", "LOW", 0, "Edit the low band." },
        LookCase{ "bandTab1", "MID", 0, "Edit the mid band." },
        LookCase{ "bandTab2", "HIGH", 0, "Edit the high band." },
        LookCase{ "slotAButton", "A", 0, "Ducking curve A (morph = 0 %)." },
        LookCase{ "slotBButton", "B", 0, "Ducking curve B (morph = 100 %)." },
        LookCase{ "copyButton", "A>B", 0, "Copy the ducking curve being edited to the other slot." },
        LookCase{ "linkButton", "LINK", bands, "Link bands: edits and presets apply to the three bands at once." },
        LookCase{ "presetBox", nullptr, 0, "Load a shape into the curve being edited (the length is set separately)." },
        LookCase{ "fineButton", "FINE", 0, "Set-and-forget settings: detector, timing and band split. Click again to go back." },
        LookCase{ "carrierBox", nullptr, 0, "Carrier: SC Rectified carves the kick out of the sound (default); Sidechain multiplies by the sidechain audio itself (metallic intermod)." },
        LookCase{ "ringEnvKnob", nullptr, ring, "100 %: the ring follows its curve on each hit. 0 %: always on, no curve." },
        LookCase{ "ringBiasKnob", nullptr, ring, "0 % = true ring modulation (bipolar, metallic), 100 % = amplitude modulation (tremolo-like)." },
        LookCase{ "ringToneKnob", nullptr, ring, "Low-pass on the ring signal to tame harsh sidebands." },
        LookCase{ "ringDepthKnob", nullptr, ring, "How much ring-modulated signal replaces the dry signal (per band in multiband)." },
        LookCase{ "depthKnob", nullptr, duck, "How far the ducking curve pulls the volume down (per band in multiband)." },
        LookCase{ "morphKnob", nullptr, duck, "Morph between ducking curve A and B. Automate it for evolving pumps." },
        LookCase{ "stereoBox", nullptr, 0, "Duck the whole stereo image, only the mid, or only the sides." },
        LookCase{ "soloBox", nullptr, 0, "Listen to one band only (multiband)." },
        LookCase{ "lowXKnob", nullptr, bands, "Low / mid crossover (LR4, 24 dB/oct)." },
        LookCase{ "highXKnob", nullptr, bands, "Mid / high crossover (LR4, 24 dB/oct)." },
        LookCase{ "sourceBox", nullptr, 0, "What starts the curve: the sidechain input, MIDI notes, the host tempo, or sidechain + MIDI." },
        LookCase{ "detModeBox", nullptr, 0, "Transient: one curve per hit. Sustained: the curve holds while the source stays loud (or a MIDI note is held)." },
        LookCase{ "listenButton", "LISTEN SC", trigger, "Monitor the sidechain input." },
        LookCase{ "scGainKnob", nullptr, trigger, "Sidechain level into the detector." },
        LookCase{ "sensKnob", nullptr, trigger, "Lower = fewer false hits (longer detector release / higher sustained threshold)." },
        LookCase{ "threshKnob", nullptr, trigger, "Transient threshold: how many dB a hit must jump above the recent level." },
        LookCase{ "detHpfKnob", nullptr, trigger, "High-pass on the detector only, so bass rumble does not trigger." },
        LookCase{ "holdKnob", nullptr, trigger, "Minimum time between two triggers." },
        LookCase{ "lenModeBox", nullptr, 0, "Curve length. Changing it never overwrites the drawn curve." },
        LookCase{ "lenSyncBox", nullptr, 0, "Length in Sync mode (note value at the host tempo)." },
        LookCase{ "rateBox", nullptr, 0, "Trigger interval when the source is Tempo." },
        LookCase{ "lengthKnob", nullptr, time, "Curve length in Free mode." },
        LookCase{ "lookaheadKnob", nullptr, time, "Delays the audio so the curve starts exactly on the heard hit (reported to the host as latency)." },
        LookCase{ "preDuckKnob", nullptr, time, "Ducks this long BEFORE the hit is heard, so the start of the transient is already down (no click). Adds to the latency." },
        LookCase{ "smoothKnob", nullptr, time, "Gain smoothing against clicks." },
        LookCase{ "mixKnob", nullptr, output, "" },
        LookCase{ "outputKnob", nullptr, output, "" }),
    [] (const auto& info)
    { return std::string (info.param.control); });

// Ring and ducking tabs share one non-zero radio group and the three band tabs another, so picking
// a band leaves the chosen module tab as it was. Only the ring tab carries the quorp property.
TEST (ModuleTabs, RingTabIsMarkedAndTabsShareTheirRadioGroups)
{
    EditorHarness harness;
    harness.open();
    const auto probe = harness.probe();

    EXPECT_TRUE (probe.control ("ringTab").getProperties().contains ("quorp"));
    EXPECT_FALSE (probe.control ("duckingTab").getProperties().contains ("quorp"));
    EXPECT_EQ (probe.as<juce::Button> ("ringTab").getRadioGroupId(), probe.as<juce::Button> ("duckingTab").getRadioGroupId());
    EXPECT_NE (probe.as<juce::Button> ("ringTab").getRadioGroupId(), 0);

    const auto bandGroup = probe.as<juce::Button> ("bandTab0").getRadioGroupId();
    EXPECT_NE (bandGroup, 0);
    EXPECT_NE (bandGroup, probe.as<juce::Button> ("ringTab").getRadioGroupId());
    EXPECT_EQ (probe.as<juce::Button> ("bandTab1").getRadioGroupId(), bandGroup);
    EXPECT_EQ (probe.as<juce::Button> ("bandTab2").getRadioGroupId(), bandGroup);
}

TEST (ControlLabels, MorphSitsBesideItsKnob)
{
    EditorHarness harness;
    harness.open();
    auto& morph = harness.probe().as<lu::Knob> ("morphKnob");

    // In the beside layout the slider starts right of the caption and is no wider than high.
    EXPECT_GT (morph.slider.getX(), 0);
    // Top-aligned: the caption does not push the slider down.
    EXPECT_EQ (morph.slider.getY(), 0);
    EXPECT_LE (morph.slider.getWidth(), morph.getHeight());
}

// ---------------------------------------------------------------------------------------------
// Every control drives its parameter

struct DriveCase
{
    // Control name for the probe and the parameter id looked up in apvts.
    const char* control;
    const char* parameter;
};

// Takes harness from ShowingEditorTest and, unlike the fixtures above, does not call open itself.
class ControlDrive : public ShowingEditorTest,
                     public ::testing::WithParamInterface<DriveCase>
{
};

// Each control is driven both ways: moving it must set the parameter, and setting the parameter
// must move it back, so the attachment is checked in both directions.
TEST_P (ControlDrive, MovesItsParameterAndFollowsIt)
{
    const auto& c = GetParam();
    auto& control = harness.probe().control (c.control);
    auto* parameter = harness.processor.apvts.getParameter (c.parameter);
    ASSERT_NE (parameter, nullptr);
    const auto range = harness.processor.apvts.getParameterRange (c.parameter);

    if (auto* knob = dynamic_cast<lu::Knob*> (&control))
    {
        // Synchronous notification makes the attachment update the parameter before the next line
        // reads it.
        knob->slider.setValue (range.end, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (harness.raw (c.parameter), range.end);
        setPlainValue (harness.processor, c.parameter, range.start);
        EXPECT_DOUBLE_EQ (knob->slider.getValue(), range.start);
    }
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
    {
        // Choice parameters hold the item index as their plain value, so picking the last item
        // gives that index and plain value 1 selects the item at index 1.
        const auto last = box->getNumItems() - 1;
        box->setSelectedItemIndex (last, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (harness.raw (c.parameter), (float) last);
        setPlainValue (harness.processor, c.parameter, 1.0f);
        EXPECT_EQ (box->getSelectedItemIndex(), 1) << "the item at the choice's position";
    }
    else
    {
        // Anything that is neither a knob nor a box must be a Button, or the reference cast
        // throws.
        auto& button = dynamic_cast<juce::Button&> (control);
        control.setVisible (true);
        // Two-state parameters: a click flips the value, for example from 0 to 1 with the button
        // turning on, and writing 0 back turns it off again.
        const auto before = harness.raw (c.parameter);
        click (control);
        EXPECT_FLOAT_EQ (harness.raw (c.parameter), 1.0f - before);
        EXPECT_EQ (button.getToggleState(), before < 0.5f);
        setPlainValue (harness.processor, c.parameter, before);
        EXPECT_EQ (button.getToggleState(), before > 0.5f);
    }
}

// Each control is paired with the parameter id it must drive, with the depth and morph knobs
// paired with depth0 and morph0.
INSTANTIATE_TEST_SUITE_P (
    Attachments, ControlDrive,
    ::testing::Values (DriveCase{ "ringButton", "ringOn" }, DriveCase{ "duckButton", "duckOn" }, DriveCase{ "multibandButton", "multiband" },
                       DriveCase{ "bypassButton", "bypass" }, DriveCase{ "listenButton", "listen" }, DriveCase{ "carrierBox", "ringCarrier" },
                       DriveCase{ "stereoBox", "stereo" }, DriveCase{ "soloBox", "solo" }, DriveCase{ "sourceBox", "source" },
                       DriveCase{ "detModeBox", "detMode" }, DriveCase{ "lenModeBox", "lenMode" }, DriveCase{ "lenSyncBox", "lenSync" },
                       DriveCase{ "rateBox", "rate" }, DriveCase{ "ringEnvKnob", "ringEnv" }, DriveCase{ "ringBiasKnob", "ringBias" },
                       DriveCase{ "ringToneKnob", "ringTone" }, DriveCase{ "lowXKnob", "xLow" }, DriveCase{ "highXKnob", "xHigh" },
                       DriveCase{ "scGainKnob", "scGain" }, DriveCase{ "sensKnob", "sens" }, DriveCase{ "threshKnob", "thresh" },
                       DriveCase{ "detHpfKnob", "detHpf" }, DriveCase{ "holdKnob", "hold" }, DriveCase{ "lengthKnob", "lenMs" },
                       DriveCase{ "lookaheadKnob", "lookahead" }, DriveCase{ "preDuckKnob", "preDuck" }, DriveCase{ "smoothKnob", "smooth" },
                       DriveCase{ "mixKnob", "mix" }, DriveCase{ "outputKnob", "outGain" }, DriveCase{ "depthKnob", "depth0" },
                       DriveCase{ "morphKnob", "morph0" }, DriveCase{ "ringDepthKnob", "ringDepth" }),
    [] (const auto& info)
    { return std::string (info.param.control); });

} // namespace

namespace
{
// ---------------------------------------------------------------------------------------------
// Tooltips in the window

class Tooltips : public ShowingEditorTest
{
protected:
    // Looks only among the editor's direct children. Throwing rather than returning a null
    // reference makes the test fail with a message when the editor has no such window.
    juce::TooltipWindow& tooltipWindow()
    {
        for (auto* child : editor->getChildren())
            if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
                return *window;

        throw std::logic_error ("the editor has no tooltip window");
    }

    /** Rests the mouse on the middle of a component. */
    void hover (juce::Component& component)
    {
        // Converts the component's centre from its own coordinates into the editor's, the
        // coordinates mouse is given in.
        mouse (editor->getLocalPoint (&component, component.getLocalBounds().getCentre().toFloat()), {});
    }
};

// Hovering the SENS slider must raise the tip window inside the editor with SENS's text. Over mix
// and output the window must disappear and still be hidden after pumpMessages (900), so a late
// reappearance is caught too.
TEST_F (Tooltips, ShowWhileTheMouseRestsOnAKnobButNotOnMixOrOutput)
{
    // Tooltips show for the application in front, as a user's focused window is.
    editor->toFront (true);
    // The test stops here if the process never comes to the front, since tooltips would not show.
    ASSERT_TRUE (pumpUntil ([]
                            { return juce::Process::isForegroundProcess(); }));

    auto& tips = tooltipWindow();
    const auto probe = harness.probe();
    auto& sens = probe.as<lu::Knob> ("sensKnob");

    hover (sens.slider);
    ASSERT_TRUE (pumpUntil ([&]
                            { return tips.isVisible(); }))
        << "no tooltip over SENS";
    // The tip is looked up on the slider itself, the component under the mouse.
    EXPECT_EQ (tips.getTipFor (sens.slider), "Lower = fewer false hits (longer detector release / higher sustained threshold).");
    // The tooltip window lives inside the editor as its child.
    EXPECT_EQ (tips.getParentComponent(), editor);

    for (const auto* silent : { "mixKnob", "outputKnob" })
    {
        hover (probe.as<lu::Knob> (silent).slider);
        EXPECT_TRUE (pumpUntil ([&]
                                { return !tips.isVisible(); }))
            << silent;
        pumpMessages (900);
        EXPECT_FALSE (tips.isVisible()) << silent;
    }
}
} // namespace
