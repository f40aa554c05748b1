// Which curve is edited (module, band, slot), which page the right-hand panel shows, and the
// rules that show, hide, enable and disable the controls.
#include "editor/QuorpSidechainEditor.h"

#include "editor/EditorDesign.h"
#include "editor/EditorUiKeys.h"
#include "processor/ParameterIds.h"
#include "processor/QuorpSidechainProcessor.h"
#include "processor/engine/EngineParams.h"

#include <initializer_list>

namespace
{
// Length modes by choice index.
constexpr int lengthFree = 3;
// Any lenMode value other than lengthFree or lengthSync leaves both LENGTH and the sync menu
// disabled in updateControlStates.
constexpr int lengthSync = 4;

// Sets every listed component to the same visibility; each pointer is dereferenced, so none may be
// null.
void showAll (std::initializer_list<juce::Component*> components, bool shouldBeVisible)
{
    for (auto* component : components)
        component->setVisible (shouldBeVisible);
}

void enableAll (std::initializer_list<juce::Component*> components, bool shouldBeEnabled)
{
    for (auto* component : components)
        component->setEnabled (shouldBeEnabled);
}
} // namespace

// Ring curves come after the four ducking curves. Module 0 maps band 0 to 3 onto curves 4 to 7,
// and module 1 maps it onto 0 to 3. For example, the ring module with band 2 edits curve 6.
int QuorpSidechainEditor::editedCurveIndex() const
{
    return module == 0 ? band + 4 : band;
}

void QuorpSidechainEditor::setModule (int newModule)
{
    // The corrected module is stored before the rebind, so bindBandControls already targets the
    // new module's curve. Module 1 then opens the Ducking page and module 0 opens the Ring page,
    // which also leaves the Fine page.
    module = EditorUiKeys::toModule (newModule);
    uiTree().setProperty (EditorUiKeys::module, module, nullptr);
    bindBandControls();
    setPage (module == 1 ? 1 : 0);
}

void QuorpSidechainEditor::setBand (int newBand)
{
    // Clamped to 0..3 only, not passed through toBand, so setBand (7) gives 3 whether or not
    // multiband is on.
    band = std::clamp (newBand, 0, 3);
    uiTree().setProperty (EditorUiKeys::band, band, nullptr);
    bindBandControls();
}

void QuorpSidechainEditor::setSlot (int newSlot)
{
    // Stored as given, not through toSlot. The toggles light only for 0 and 1, while any nonzero
    // slot labels the copy button "B>A".
    slot = newSlot;
    slotAButton.setToggleState (newSlot == 0, juce::dontSendNotification);
    slotBButton.setToggleState (newSlot == 1, juce::dontSendNotification);
    copyButton.setButtonText (newSlot != 0 ? "B>A" : "A>B");
    uiTree().setProperty (EditorUiKeys::slot, slot, nullptr);
    bindBandControls();
}

void QuorpSidechainEditor::setPage (int newPage)
{
    page = EditorUiKeys::toPage (newPage);
    uiTree().setProperty (EditorUiKeys::page, page, nullptr);
    // The stored page is corrected, but FINE and the three visibility tests below read the raw
    // newPage. So -1 shows the Ring group and 5 shows the Fine group, as 0 and 2 would.
    fineButton.setToggleState (newPage >= 2, juce::dontSendNotification);

    // Each control is in exactly one group: page 0 shows the ring controls, page 1 shows DEPTH and
    // stereo, and page 2 and above show the fine controls.
    showAll ({ &carrierBox, &ringDepthKnob, &ringEnvKnob, &ringBiasKnob, &ringToneKnob }, newPage <= 0);
    showAll ({ &depthKnob, &stereoBox }, newPage == 1);
    showAll ({ &detHpfKnob, &holdKnob, &lookaheadKnob, &preDuckKnob, &smoothKnob, &lowXKnob, &highXKnob, &soloBox },
             newPage >= 2);

    repaintPagePanel();
}

void QuorpSidechainEditor::repaintPagePanel()
{
    // Only the page panel is invalidated, since its header and captions are the parts of the
    // cached background that change with page, band and solo state.
    contentView.repaint (pagePanelRect);
}

void QuorpSidechainEditor::bindBandControls()
{
    // Band tab i lights when band is i + 1, so band 0 (the full band) lights none of the three.
    ringTab.setToggleState (module == 0, juce::dontSendNotification);
    duckingTab.setToggleState (module == 1, juce::dontSendNotification);

    for (int i = 0; i < (int) bandTabs.size(); ++i)
        bandTabs[(size_t) i].setToggleState (band == i + 1, juce::dontSendNotification);

    curveEditor.setTarget (editedCurveIndex(), slot);

    // A knob the user holds keeps its parameter (and DEPTH its colour) until it is released;
    // the band is read when the rebind runs, so it binds to the band selected by then.
    depthRebind.run ([this]
                     {
                         // The old attachment is released before attachSlider makes the one for
                         // the band current when this lambda runs.
                         depthAttachment.reset();
                         attachSlider (depthKnob, ParameterIds::depth (band), depthAttachment);
                         depthKnob.setKnobColour (EditorDesign::bandColour (band)); });
    morphRebind.run ([this]
                     {
                         morphAttachment.reset();
                         attachSlider (morphKnob, ParameterIds::morph (band), morphAttachment); });
    ringDepthRebind.run ([this]
                         {
                             ringDepthAttachment.reset();
                             attachSlider (ringDepthKnob, ParameterIds::ringDepth (band), ringDepthAttachment); });

    // Control states are refreshed and the page panel repainted, because the page header shows the
    // band name.
    updateControlStates();
    repaintPagePanel();
}

void QuorpSidechainEditor::updateControlStates()
{
    // Reads raw parameter values on each call, including every timer tick, so the states follow
    // host automation.
    const auto multiband = isOn ("multiband");
    const auto source = (int) rawValue ("source");
    const auto detMode = (int) rawValue ("detMode");
    const auto lenMode = (int) rawValue ("lenMode");

    layoutHeaderRow();

    // The band tabs and LINK are shown only with multiband on; the A/B slots, MORPH and copy are
    // shown only in the ducking module.
    showAll ({ &bandTabs[0], &bandTabs[1], &bandTabs[2], &linkButton }, multiband);
    showAll ({ &slotAButton, &slotBButton, &morphKnob, &copyButton }, module == 1);

    enableAll ({ &lowXKnob, &highXKnob }, multiband);

    // The solo caption on the page panel is drawn dimmed while the menu is disabled.
    if (soloBox.isEnabled() != multiband)
    {
        // The panel is repainted only when the enabled state actually flips. That state is also
        // part of paintContent's background cache key, so the next paint rebuilds the cached SOLO
        // caption.
        soloBox.setEnabled (multiband);
        repaintPagePanel();
    }

    // Only the two sidechain sources count as listening, so any other source disables SC GAIN,
    // SENS and listen.
    const auto listensToSidechain = source == EngineParams::sourceSidechain || source == EngineParams::sourceSidechainOrMidi;
    // The detection menu is disabled only for the tempo source, while the rate menu below is
    // enabled only for it.
    detModeBox.setEnabled (source != EngineParams::sourceTempo);
    enableAll ({ &scGainKnob, &sensKnob, &listenButton }, listensToSidechain);
    // THRESH, DETECT HPF and HOLD need both a sidechain source and transient detection.
    enableAll ({ &threshKnob, &detHpfKnob, &holdKnob }, listensToSidechain && detMode == EngineParams::detectTransient);
    rateBox.setEnabled (source == EngineParams::sourceTempo);

    lengthKnob.setEnabled (lenMode == lengthFree);
    lenSyncBox.setEnabled (lenMode == lengthSync);

    // Each module's controls are enabled only while that module's switch parameter reads above
    // 0.5.
    enableAll ({ &depthKnob, &morphKnob, &stereoBox }, isOn ("duckOn"));
    enableAll ({ &ringDepthKnob, &ringEnvKnob, &ringBiasKnob, &ringToneKnob, &carrierBox }, isOn ("ringOn"));
}
