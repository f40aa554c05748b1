// Module, band, slot and page navigation through real clicks, and the rules that show, hide,
// enable and disable the controls.
#include "EditorProbe.h"

#include "HostNotifications.h"
#include "ProcessorTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
// ---------------------------------------------------------------------------------------------
// Visibility and enabled rules

struct RulesCase
{
    const char* name;
    // Page 0 is the ring page, 1 the ducking page and 2 FINE, which is the only page where
    // fineButton is lit.
    int module, page;
    bool multiband;
    // Plain choice indices set before the editor opens. Their effects are read only through the
    // expected columns below.
    int source, detMode, lenMode;
    bool duckOn, ringOn;

    // Expected.
    bool bandTabsAndLinkShown, slotControlsShown;
    // Across the rows: crossovers follow multiband; detMode and rate flip together on source 2
    // (detMode off, rate on); the sidechain controls are on for sources 0 and 3; the transient
    // controls are on only when the sidechain ones are and detMode is 0.
    bool crossoversEnabled, detModeEnabled, sidechainControlsEnabled, transientControlsEnabled, rateEnabled;
    // lengthEnabled is true only in the rows with lenMode 3 and lenSyncEnabled only with lenMode
    // 4. The duck and ring columns copy duckOn and ringOn.
    bool lengthEnabled, lenSyncEnabled, duckControlsEnabled, ringControlsEnabled;
};

class ControlRules : public ::testing::TestWithParam<RulesCase>
{
protected:
    EditorHarness harness;
};

// Parameters are set before open, so the editor's first state is built from them without a tick.
// Module and page are then set through the probe.
TEST_P (ControlRules, ShowAndEnableTheRightControls)
{
    const auto& c = GetParam();
    auto& p = harness.processor;
    setPlainValue (p, "multiband", c.multiband ? 1.0f : 0.0f);
    setPlainValue (p, "source", (float) c.source);
    setPlainValue (p, "detMode", (float) c.detMode);
    setPlainValue (p, "lenMode", (float) c.lenMode);
    setPlainValue (p, "duckOn", c.duckOn ? 1.0f : 0.0f);
    setPlainValue (p, "ringOn", c.ringOn ? 1.0f : 0.0f);
    harness.open();
    const auto probe = harness.probe();
    probe.setModule (c.module);
    probe.setPage (c.page);

    const auto shown = [&] (const char* name)
    { return probe.control (name).isVisible(); };
    const auto enabled = [&] (const char* name)
    { return probe.control (name).isEnabled(); };

    for (const auto* name : { "bandTab0", "bandTab1", "bandTab2", "linkButton" })
        EXPECT_EQ (shown (name), c.bandTabsAndLinkShown) << name;
    for (const auto* name : { "slotAButton", "slotBButton", "morphKnob", "copyButton" })
        EXPECT_EQ (shown (name), c.slotControlsShown) << name;
    for (const auto* name : { "lowXKnob", "highXKnob", "soloBox" })
        EXPECT_EQ (enabled (name), c.crossoversEnabled) << name;

    EXPECT_EQ (enabled ("detModeBox"), c.detModeEnabled);
    for (const auto* name : { "scGainKnob", "sensKnob", "listenButton" })
        EXPECT_EQ (enabled (name), c.sidechainControlsEnabled) << name;
    for (const auto* name : { "threshKnob", "detHpfKnob", "holdKnob" })
        EXPECT_EQ (enabled (name), c.transientControlsEnabled) << name;
    EXPECT_EQ (enabled ("rateBox"), c.rateEnabled);

    EXPECT_EQ (enabled ("lengthKnob"), c.lengthEnabled);
    EXPECT_EQ (enabled ("lenSyncBox"), c.lenSyncEnabled);

    // morphKnob is also a slot control. With module 0 it is hidden, yet its enabled state still
    // follows duckOn, as ring_multiband_midi checks.
    for (const auto* name : { "depthKnob", "morphKnob", "stereoBox" })
        EXPECT_EQ (enabled (name), c.duckControlsEnabled) << name;
    for (const auto* name : { "ringDepthKnob", "ringEnvKnob", "ringBiasKnob", "ringToneKnob", "carrierBox" })
        EXPECT_EQ (enabled (name), c.ringControlsEnabled) << name;

    // Always there, whatever the state.
    for (const auto* name : { "ringTab", "duckingTab", "presetBox", "fineButton", "sourceBox", "lenModeBox", "mixKnob", "vhsScreen", "curveEditor" })
        EXPECT_TRUE (shown (name)) << name;
}

//                                   module page mb  src det len  duck  ring   tabs  slots  xover detM  scCtl trans rate  len   sync  duckC ringC
INSTANTIATE_TEST_SUITE_P (
    Table, ControlRules,
    ::testing::Values (
        RulesCase{ "defaults", 1, 1, false, 0, 0, 1, true, false, false, true, false, true, true, true, false, false, false, true, false },
        RulesCase{ "ring_multiband_midi", 0, 0, true, 1, 0, 3, true, true, true, false, true, true, false, false, false, true, false, true, true },
        RulesCase{ "tempo_sync", 1, 2, false, 2, 0, 4, false, true, false, true, false, false, false, false, true, false, true, false, true },
        RulesCase{ "sidechain_sustained", 1, 2, true, 0, 1, 0, true, false, true, true, true, true, true, false, false, false, false, true, false },
        RulesCase{ "sc_and_midi_transient", 0, 2, false, 3, 0, 2, false, false, false, false, false, true, true, true, false, false, false, false, false },
        RulesCase{ "tempo_sustained_free", 1, 1, true, 2, 1, 3, false, false, true, true, true, false, false, false, true, true, false, false, false }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// The shown and hidden lists are partial: any control in neither list is left unchecked for that
// page.
struct PageCase
{
    int page;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

class PageContents : public ::testing::TestWithParam<PageCase>
{
protected:
    EditorHarness harness;
};

// No module is chosen, so these pages are checked from the opening module.
TEST_P (PageContents, ShowOnlyTheirOwnControls)
{
    harness.open();
    const auto probe = harness.probe();
    probe.setPage (GetParam().page);

    for (const auto* name : GetParam().shown)
        EXPECT_TRUE (probe.control (name).isVisible()) << name;
    for (const auto* name : GetParam().hidden)
        EXPECT_FALSE (probe.control (name).isVisible()) << name;
    // fineButton is lit on page 2 and dark on pages 0 and 1.
    EXPECT_EQ (probe.as<juce::Button> ("fineButton").getToggleState(), GetParam().page == 2);
}

// The ring controls appear only on page 0. soloBox and the crossover knobs are hidden on pages 0
// and 1 and appear only on FINE.
INSTANTIATE_TEST_SUITE_P (
    Pages, PageContents,
    ::testing::Values (PageCase{ 0, { "carrierBox", "ringDepthKnob", "ringEnvKnob", "ringBiasKnob", "ringToneKnob" }, { "depthKnob", "stereoBox", "detHpfKnob", "soloBox", "lowXKnob", "smoothKnob" } },
                       PageCase{ 1, { "depthKnob", "stereoBox" }, { "carrierBox", "ringDepthKnob", "holdKnob", "lookaheadKnob", "highXKnob", "soloBox" } },
                       PageCase{ 2, { "detHpfKnob", "holdKnob", "lookaheadKnob", "preDuckKnob", "smoothKnob", "lowXKnob", "highXKnob", "soloBox" }, { "carrierBox", "ringToneKnob", "depthKnob", "stereoBox" } }));

// ---------------------------------------------------------------------------------------------
// Navigation by clicks

class Navigation : public ShowingEditorTest
{
protected:
    // Watches the processor from fixture construction. Tests expect its stateChanges to stay 0
    // when only navigation happens.
    HostNotifications hostDisplay{ harness.processor };
};

// ringTab selects module 0, page 0 and curve 4, while duckingTab selects module 1, page 1 and
// curve 0, even when leaving FINE. The harness's UI state holds module and page as properties.
TEST_F (Navigation, ModuleTabsChooseTheCurveAndThePage)
{
    const auto probe = harness.probe();

    click ("ringTab");
    EXPECT_EQ (probe.module(), 0);
    EXPECT_EQ (probe.page(), 0);
    EXPECT_EQ (probe.curveEditor().getCurveIndex(), 4);
    EXPECT_TRUE (probe.as<juce::Button> ("ringTab").getToggleState());
    EXPECT_FALSE (probe.as<juce::Button> ("duckingTab").getToggleState());
    EXPECT_FALSE (probe.control ("slotAButton").isVisible());
    EXPECT_EQ (harness.ui().getProperty ("module"), juce::var (0));
    EXPECT_EQ (harness.ui().getProperty ("page"), juce::var (0));

    click ("fineButton");
    EXPECT_EQ (probe.page(), 2);
    click ("duckingTab");
    EXPECT_EQ (probe.module(), 1);
    EXPECT_EQ (probe.page(), 1) << "a module tab leaves the FINE page";
    EXPECT_EQ (probe.curveEditor().getCurveIndex(), 0);
    EXPECT_TRUE (probe.control ("slotAButton").isVisible());
    EXPECT_EQ (hostDisplay.stateChanges, 0) << "navigation is not the host's business";
}

// FINE toggles. A second click returns to the current module's own page, here 0 because ring was
// chosen.
TEST_F (Navigation, FineTogglesBetweenItsPageAndTheModulesPage)
{
    const auto probe = harness.probe();
    click ("ringTab");

    click ("fineButton");
    EXPECT_EQ (probe.page(), 2);
    EXPECT_TRUE (probe.as<juce::Button> ("fineButton").getToggleState());

    click ("fineButton");
    EXPECT_EQ (probe.page(), 0) << "back to RING for the ring curve";
    EXPECT_FALSE (probe.as<juce::Button> ("fineButton").getToggleState());
}

// copyButton's text names the selected slot first: with B selected it reads B>A, with A it reads
// A>B.
TEST_F (Navigation, SlotButtonsChooseTheSlotAndNameTheCopyDirection)
{
    const auto probe = harness.probe();

    click ("slotBButton");
    EXPECT_EQ (probe.slot(), 1);
    EXPECT_EQ (probe.curveEditor().getSlot(), 1);
    EXPECT_EQ (probe.as<juce::TextButton> ("copyButton").getButtonText(), "B>A");
    EXPECT_TRUE (probe.as<juce::Button> ("slotBButton").getToggleState());
    EXPECT_FALSE (probe.as<juce::Button> ("slotAButton").getToggleState());
    EXPECT_EQ (harness.ui().getProperty ("slot"), juce::var (1));

    click ("slotAButton");
    EXPECT_EQ (probe.slot(), 0);
    EXPECT_EQ (probe.as<juce::TextButton> ("copyButton").getButtonText(), "A>B");
    EXPECT_EQ (hostDisplay.stateChanges, 0);
}

// Turning multiband on selects band 2, MID. bandTab0 selects band 1, and its parameters carry the
// suffix 1, so the tab index is one below the band number. Band 0 is the full band without
// multiband.
TEST_F (Navigation, BandTabsChooseTheBandAndItsDepthParameter)
{
    const auto probe = harness.probe();
    click ("multibandButton");
    // The band follows multiband only once the editor's tick has run, so the test pumps until it
    // does.
    ASSERT_TRUE (pumpUntil ([&]
                            { return probe.band() == 2; }))
        << "switching multiband on selects MID";

    click ("bandTab0");
    EXPECT_EQ (probe.band(), 1);
    EXPECT_EQ (harness.ui().getProperty ("band"), juce::var (1));
    EXPECT_TRUE (probe.as<juce::Button> ("bandTab0").getToggleState());
    EXPECT_FALSE (probe.as<juce::Button> ("bandTab1").getToggleState());
    EXPECT_EQ (probe.curveEditor().getCurveIndex(), 1);

    auto& depth = probe.as<lu::Knob> ("depthKnob");
    // The depth knob takes the selected band's colour: bypass for band 1 and trigger for band 3.
    EXPECT_EQ (depth.slider.findColour (juce::Slider::rotarySliderFillColourId), lu::Palette::bypass);
    // Only depth1 moves, while depth0 and depth2 keep 100, so the knob writes to the selected
    // band's parameter.
    depth.slider.setValue (12.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (harness.raw ("depth1"), 12.0f);
    EXPECT_FLOAT_EQ (harness.raw ("depth0"), 100.0f);
    EXPECT_FLOAT_EQ (harness.raw ("depth2"), 100.0f);

    // Morph and ring depth are per-band too: morph0 stays at 0 while morph1 takes 40.
    probe.as<lu::Knob> ("morphKnob").slider.setValue (40.0, juce::sendNotificationSync);
    probe.as<lu::Knob> ("ringDepthKnob").slider.setValue (30.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (harness.raw ("morph1"), 40.0f);
    EXPECT_FLOAT_EQ (harness.raw ("ringDepth1"), 30.0f);
    EXPECT_FLOAT_EQ (harness.raw ("morph0"), 0.0f);

    click ("bandTab2");
    EXPECT_EQ (depth.slider.findColour (juce::Slider::rotarySliderFillColourId), lu::Palette::trigger);
    // Selecting band 3 reloads the knob from depth3, which still holds 100 because only depth1 was
    // changed.
    EXPECT_DOUBLE_EQ (depth.slider.getValue(), 100.0) << "now showing depth3";
}

// Link changes only the curve editor's linked flag and the linkBands UI property. The host count
// shows no host notification.
TEST_F (Navigation, LinkSetsTheCurveEditorAndTheUiKeyOnly)
{
    const auto probe = harness.probe();
    click ("multibandButton");
    ASSERT_TRUE (pumpUntil ([&]
                            { return probe.control ("linkButton").isVisible(); }));

    click ("linkButton");
    EXPECT_TRUE (probe.curveEditor().linked);
    EXPECT_EQ (harness.ui().getProperty ("linkBands"), juce::var (true));

    click ("linkButton");
    EXPECT_FALSE (probe.curveEditor().linked);
    EXPECT_EQ (harness.ui().getProperty ("linkBands"), juce::var (false));
    EXPECT_EQ (hostDisplay.stateChanges, 0);
}

// A click on ringButton sets ringOn and moves the editor to the matching module: on gives ring at
// page 0, off gives ducking.
TEST_F (Navigation, TheRingSwitchChoosesTheModuleOnlyWhenClicked)
{
    const auto probe = harness.probe();

    click ("ringButton");
    EXPECT_FLOAT_EQ (harness.raw ("ringOn"), 1.0f);
    EXPECT_EQ (probe.module(), 0);
    EXPECT_EQ (probe.page(), 0);

    click ("ringButton");
    EXPECT_FLOAT_EQ (harness.raw ("ringOn"), 0.0f);
    EXPECT_EQ (probe.module(), 1);

    // The host switching RING moves the switch but leaves the edited curve alone.
    setPlainValue (harness.processor, "ringOn", 1.0f);
    EXPECT_TRUE (probe.as<juce::Button> ("ringButton").getToggleState());
    EXPECT_EQ (probe.module(), 1);
    setPlainValue (harness.processor, "ringOn", 0.0f);
    EXPECT_EQ (probe.module(), 1);
}

// The editor's 10 Hz tick follows the parameters, whoever changed them.
TEST_F (Navigation, MultibandByAutomationSelectsMidThenTheFullBand)
{
    const auto probe = harness.probe();

    setPlainValue (harness.processor, "multiband", 1.0f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return probe.band() == 2; }));
    EXPECT_TRUE (probe.control ("bandTab1").isVisible());
    EXPECT_TRUE (probe.control ("lowXKnob").isEnabled());

    // Turning multiband off returns the band to 0, the full band, where none of the band tabs is
    // toggled.
    setPlainValue (harness.processor, "multiband", 0.0f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return probe.band() == 0; }));
    EXPECT_FALSE (probe.control ("bandTab1").isVisible());
    for (const auto* tab : { "bandTab0", "bandTab1", "bandTab2" })
        EXPECT_FALSE (probe.as<juce::Button> (tab).getToggleState()) << "no tab is on for the full band";
}

// rateBox starts disabled with the default source. Source 2 with lenMode 3 enables rate and length
// and disables the sidechain gain, as the tempo_sustained_free row also shows, but only after a
// tick.
TEST_F (Navigation, HostChangesOfTheRulesShowOnTheNextTick)
{
    const auto probe = harness.probe();
    ASSERT_FALSE (probe.control ("rateBox").isEnabled());

    setPlainValue (harness.processor, "source", 2.0f);
    setPlainValue (harness.processor, "lenMode", 3.0f);

    EXPECT_TRUE (pumpUntil ([&]
                            { return probe.control ("rateBox").isEnabled(); }));
    EXPECT_FALSE (probe.control ("scGainKnob").isEnabled());
    EXPECT_TRUE (probe.control ("lengthKnob").isEnabled());
}

} // namespace
