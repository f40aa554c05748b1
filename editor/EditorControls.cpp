// The controls: their texts, role colours, attachments and tooltips, configured in the order
// in which they are stacked on the canvas.
#include "editor/QuorpSidechainEditor.h"

#include "editor/EditorUiKeys.h"
#include "editor/PresetShapes.h"
#include "processor/ChoiceLists.h"
#include "processor/QuorpSidechainProcessor.h"
#include "ui/Palette.h"

#include <tuple>

namespace
{
// Property keys written into components' property sets: colour holds a toggle's role colour as its
// ARGB number cast to int64, and quorp is set true on the ring tab only.
const juce::Identifier colourProperty{ "colour" };
const juce::Identifier quorpProperty{ "quorp" };

// Two separate radio group ids, so choosing a module tab unselects only the other module tab, and
// choosing a band tab unselects only the other band tabs.
constexpr int moduleTabGroup = 100;
constexpr int bandTabGroup = 101;
} // namespace

// The button toggles itself on click but is not tied to any parameter here; callers that need one
// pair this with attachButton. The colour travels as an int64 property so the full 32-bit ARGB
// value fits.
void QuorpSidechainEditor::setupToggleButton (juce::TextButton& button, const juce::String& text, juce::Colour colour,
                                              const juce::String& tooltip)
{
    button.setButtonText (text);
    button.setClickingTogglesState (true);
    button.getProperties().set (colourProperty, (juce::int64) colour.getARGB());
    button.setTooltip (tooltip);
    contentView.addAndMakeVisible (button);
}

// The items are added with ids starting at 1 before the attachment exists, so the attachment can
// select the entry matching the parameter's current value as it is made.
void QuorpSidechainEditor::setupChoiceBox (juce::ComboBox& box, const juce::StringArray& choices, const juce::String& parameterId,
                                           std::unique_ptr<ComboBoxAttachment>& attachment, const juce::String& tooltip)
{
    box.addItemList (choices, 1);
    attachment = std::make_unique<ComboBoxAttachment> (processorRef.apvts, parameterId, box);
    box.setTooltip (tooltip);
    contentView.addAndMakeVisible (box);
}

// Assigning through the reference replaces, and so destroys, any attachment the member held
// before.
void QuorpSidechainEditor::attachSlider (lu::Knob& knob, const juce::String& parameterId, std::unique_ptr<SliderAttachment>& attachment)
{
    attachment = std::make_unique<SliderAttachment> (processorRef.apvts, parameterId, knob.slider);
}

// Same as attachSlider, for a toggle: the attachment both sets the button from the parameter and
// writes clicks back to it.
void QuorpSidechainEditor::attachButton (juce::TextButton& button, const juce::String& parameterId,
                                         std::unique_ptr<ButtonAttachment>& attachment)
{
    attachment = std::make_unique<ButtonAttachment> (processorRef.apvts, parameterId, button);
}

// A section's knobs go onto the canvas first, then get their attachments, then their tooltips.
void QuorpSidechainEditor::addKnobGroup (std::initializer_list<KnobSetup> knobs)
{
    // Knobs flagged not visible are still made children of the canvas, only hidden, so they sit in
    // the stacking order now and can be shown later without being added again.
    for (const auto& k : knobs)
    {
        if (k.visible)
            contentView.addAndMakeVisible (k.knob);
        else
            contentView.addChildComponent (k.knob);
    }

    for (const auto& k : knobs)
        attachSlider (k.knob, k.parameterId, k.attachment);

    // A null tooltip leaves the slider's tooltip untouched; the output knobs pass null.
    for (const auto& k : knobs)
        if (k.tooltip != nullptr)
            k.knob.slider.setTooltip (k.tooltip);
}

void QuorpSidechainEditor::configureControls()
{
    // Each step adds its controls after the previous one's, so the VHS screen stacks above the top
    // bar and below every control added after it.
    configureTopBar();
    contentView.addAndMakeVisible (vhsScreen);
    configureNavigation();
    configureRingPage();
    configureDuckingAndBandControls();
    configureTriggerSection();
    configureTimeSection();
    configureOutputSection();
}

void QuorpSidechainEditor::configureTopBar()
{
    setupToggleButton (ringButton, "RING", lu::Palette::ring,
                       "Ring modulator on the sidechain, first in the chain. Its amount follows its own curve.");
    setupToggleButton (duckButton, "DUCK", lu::Palette::duck,
                       "Volume ducking (default), after the ring mod: it can clean up or shape the ring.");
    // The RING button gets its parameter attachment only after setupToggleButton has configured it
    // and put it on the canvas.
    attachButton (ringButton, "ringOn", ringAttachment);

    // Only a mouse click on RING chooses the module; the attachment following the host does not.
    ringButton.addMouseListener (&pressWatch, false);
    // Turning RING on by mouse opens the ring module (0); turning it off opens ducking (1). The
    // pressWatch check is what keeps host-driven toggles from changing the module.
    ringButton.onClick = [this]
    {
        if (pressWatch.pressed)
            setModule (ringButton.getToggleState() ? 0 : 1);
    };

    // DUCK has no click handler, so toggling it never changes the edited module.
    attachButton (duckButton, "duckOn", duckAttachment);
    setupToggleButton (multibandButton, "MULTIBAND", lu::Palette::bands,
                       "Split into 3 bands (LOW / MID / HIGH). Each band has its own ring and ducking curves and depths.");
    setupToggleButton (bypassButton, "BYPASS", lu::Palette::bypass,
                       "Bypass the effect (latency is kept, 10 ms crossfade).");
    attachButton (multibandButton, "multiband", multibandAttachment);
    attachButton (bypassButton, "bypass", bypassAttachment);
}

void QuorpSidechainEditor::configureNavigation()
{
    ringTab.setRadioGroupId (moduleTabGroup);
    ringTab.getProperties().set (quorpProperty, true);
    ringTab.setTooltip ("Edit the ring curve: how much ring mod after each hit (up = more ring). The ducking curve is shown dashed.");
    // The ring tab stands for module 0 and the ducking tab for module 1, the same numbers the RING
    // button passes.
    ringTab.onClick = [this]
    { setModule (0); };
    contentView.addAndMakeVisible (ringTab);

    duckingTab.setRadioGroupId (moduleTabGroup);
    duckingTab.setTooltip ("Edit the ducking curve: the volume after each hit (down = quieter).");
    duckingTab.onClick = [this]
    { setModule (1); };
    contentView.addAndMakeVisible (duckingTab);

    // Tab i edits band i + 1 and takes its name from index i + 1, because band 0, the full band,
    // has no tab of its own.
    for (int i = 0; i < (int) bandTabs.size(); ++i)
    {
        auto& tab = bandTabs[(size_t) i];
        const auto& name = getBandNames()[i + 1];
        tab.setButtonText (name);
        tab.setRadioGroupId (bandTabGroup);
        tab.setTooltip ("Edit the " + name.toLowerCase() + " band.");
        tab.onClick = [this, i]
        { setBand (i + 1); };
        contentView.addAndMakeVisible (tab);
    }

    // Slot 0 is curve A (morph 0 %) and slot 1 is curve B (morph 100 %).
    slotAButton.setTooltip ("Ducking curve A (morph = 0 %).");
    slotAButton.onClick = [this]
    { setSlot (0); };
    contentView.addAndMakeVisible (slotAButton);
    slotBButton.setTooltip ("Ducking curve B (morph = 100 %).");
    slotBButton.onClick = [this]
    { setSlot (1); };
    contentView.addAndMakeVisible (slotBButton);

    copyButton.setTooltip ("Copy the ducking curve being edited to the other slot.");
    copyButton.onClick = [this]
    { copyToOtherSlot(); };
    contentView.addAndMakeVisible (copyButton);

    setupToggleButton (linkButton, "LINK", lu::Palette::bands, "Link bands: edits and presets apply to the three bands at once.");
    // A click updates the curve editor and also stores the state in the UI tree, so it is still
    // there the next time the editor is built.
    linkButton.onClick = [this]
    {
        curveEditor.linked = linkButton.getToggleState();
        uiTree().setProperty (EditorUiKeys::linkBands, linkButton.getToggleState(), nullptr);
    };
    // The stored state is restored without notification, so onClick does not run; that is why the
    // next line copies it into the curve editor by hand. A missing property counts as unlinked.
    linkButton.setToggleState ((bool) uiTree().getProperty (EditorUiKeys::linkBands, false), juce::dontSendNotification);
    curveEditor.linked = linkButton.getToggleState();

    presetBox.setTextWhenNothingSelected ("PRESETS");
    presetBox.addItemList (getPresetNames(), 1);
    // Item ids start at 1, so a call to presetChosen always follows a real choice, while the box
    // shows PRESETS until something is picked.
    presetBox.onChange = [this]
    { presetChosen(); };
    presetBox.setTooltip ("Load a shape into the curve being edited (the length is set separately).");
    contentView.addAndMakeVisible (presetBox);
    contentView.addAndMakeVisible (curveEditor);

    // Page 2 is the fine page; from there a click goes back to the page numbered like the current
    // module. Example: editing ducking (module 1) on page 1, the first click opens page 2 and the
    // second calls setPage (1).
    fineButton.onClick = [this]
    { setPage (page == 2 ? module : 2); };
    fineButton.setTooltip ("Set-and-forget settings: detector, timing and band split. Click again to go back.");
    contentView.addAndMakeVisible (fineButton);
}

void QuorpSidechainEditor::configureRingPage()
{
    setupChoiceBox (carrierBox, getRingCarrierChoices(), "ringCarrier", carrierAttachment,
                    "Carrier: SC Rectified carves the kick out of the sound (default); Sidechain multiplies by the sidechain audio itself (metallic intermod).");

    // The tuple holds references, so the structured binding below reaches the editor's own knobs
    // and attachment members, and attachSlider fills those members. Here each knob is attached
    // before it is added, hidden, to the canvas.
    const std::tuple<lu::Knob&, const char*, std::unique_ptr<SliderAttachment>&, const char*> ringKnobs[]{
        { ringEnvKnob, "ringEnv", ringEnvAttachment, "100 %: the ring follows its curve on each hit. 0 %: always on, no curve." },
        { ringBiasKnob, "ringBias", ringBiasAttachment, "0 % = true ring modulation (bipolar, metallic), 100 % = amplitude modulation (tremolo-like)." },
        { ringToneKnob, "ringTone", ringToneAttachment, "Low-pass on the ring signal to tame harsh sidebands." },
    };

    for (auto& [knob, parameterId, attachment, tooltip] : ringKnobs)
    {
        attachSlider (knob, parameterId, attachment);
        knob.slider.setTooltip (tooltip);
        contentView.addChildComponent (knob);
    }

    ringDepthKnob.slider.setTooltip ("How much ring-modulated signal replaces the dry signal (per band in multiband).");
    contentView.addChildComponent (ringDepthKnob);
}

void QuorpSidechainEditor::configureDuckingAndBandControls()
{
    depthKnob.slider.setTooltip ("How far the ducking curve pulls the volume down (per band in multiband).");
    // Both ducking knobs start hidden.
    contentView.addChildComponent (depthKnob);

    morphKnob.setLabelBeside (true);
    morphKnob.slider.setTooltip ("Morph between ducking curve A and B. Automate it for evolving pumps.");
    contentView.addChildComponent (morphKnob);

    setupChoiceBox (stereoBox, getStereoModeChoices(), "stereo", stereoAttachment,
                    "Duck the whole stereo image, only the mid, or only the sides.");
    // setupChoiceBox always makes the box visible, so the stereo menu is hidden right after it.
    stereoBox.setVisible (false);

    // The solo menu is built by hand instead of through setupChoiceBox, so it can be added hidden
    // from the start.
    soloBox.addItemList (getBandSoloChoices(), 1);
    soloAttachment = std::make_unique<ComboBoxAttachment> (processorRef.apvts, "solo", soloBox);
    soloBox.setTooltip ("Listen to one band only (multiband).");
    contentView.addChildComponent (soloBox);

    attachSlider (lowXKnob, "xLow", lowXAttachment);
    lowXKnob.slider.setTooltip ("Low / mid crossover (LR4, 24 dB/oct).");
    contentView.addChildComponent (lowXKnob);
    attachSlider (highXKnob, "xHigh", highXAttachment);
    highXKnob.slider.setTooltip ("Mid / high crossover (LR4, 24 dB/oct).");
    contentView.addChildComponent (highXKnob);
}

void QuorpSidechainEditor::configureTriggerSection()
{
    setupChoiceBox (sourceBox, getTriggerSourceChoices(), "source", sourceAttachment,
                    "What starts the curve: the sidechain input, MIDI notes, the host tempo, or sidechain + MIDI.");
    setupChoiceBox (detModeBox, getDetectionModeChoices(), "detMode", detModeAttachment,
                    "Transient: one curve per hit. Sustained: the curve holds while the source stays loud (or a MIDI note is held).");
    setupToggleButton (listenButton, "LISTEN SC", lu::Palette::trigger, "Monitor the sidechain input.");
    attachButton (listenButton, "listen", listenAttachment);

    // The detector high-pass and hold knobs start hidden; the layout places them on the fine page.
    addKnobGroup ({
        { scGainKnob, "scGain", scGainAttachment, "Sidechain level into the detector.", true },
        { sensKnob, "sens", sensAttachment, "Lower = fewer false hits (longer detector release / higher sustained threshold).", true },
        { threshKnob, "thresh", threshAttachment, "Transient threshold: how many dB a hit must jump above the recent level.", true },
        { detHpfKnob, "detHpf", detHpfAttachment, "High-pass on the detector only, so bass rumble does not trigger.", false },
        { holdKnob, "hold", holdAttachment, "Minimum time between two triggers.", false },
    });
}

void QuorpSidechainEditor::configureTimeSection()
{
    setupChoiceBox (lenModeBox, getLengthModeChoices(), "lenMode", lenModeAttachment,
                    "Curve length. Changing it never overwrites the drawn curve.");
    setupChoiceBox (lenSyncBox, getNoteDivisionChoices(), "lenSync", lenSyncAttachment,
                    "Length in Sync mode (note value at the host tempo).");
    setupChoiceBox (rateBox, getNoteDivisionChoices(), "rate", rateAttachment, "Trigger interval when the source is Tempo.");

    // Only the length knob starts visible; lookahead, pre-duck and smoothing are placed on the
    // fine page.
    addKnobGroup ({
        { lengthKnob, "lenMs", lenMsAttachment, "Curve length in Free mode.", true },
        { lookaheadKnob, "lookahead", lookaheadAttachment, "Delays the audio so the curve starts exactly on the heard hit (reported to the host as latency).", false },
        { preDuckKnob, "preDuck", preDuckAttachment, "Ducks this long BEFORE the hit is heard, so the start of the transient is already down (no click). Adds to the latency.", false },
        { smoothKnob, "smooth", smoothAttachment, "Gain smoothing against clicks.", false },
    });
}

void QuorpSidechainEditor::configureOutputSection()
{
    // Both output knobs pass a null tooltip, so addKnobGroup sets none for them.
    addKnobGroup ({
        { mixKnob, "mix", mixAttachment, nullptr, true },
        { outputKnob, "outGain", outGainAttachment, nullptr, true },
    });
}
