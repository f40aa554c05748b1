/*
 * Builds the editor, reads the stored navigation (module, band, slot, page, scale) from the "UI"
 * child of the processor state, and sets the window's size, limits and fixed aspect ratio. A timer
 * polls the multiband switch and refreshes control states. A state-tree listener forwards curve
 * changes to the message thread. The small helpers here read raw parameter values, fetch the UI
 * tree and tell the host that non-parameter state changed.
 */
#include "editor/QuorpSidechainEditor.h"

#include "editor/EditorDesign.h"
#include "editor/EditorUiKeys.h"
#include "processor/QuorpSidechainProcessor.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

QuorpSidechainEditor::QuorpSidechainEditor (QuorpSidechainProcessor& processor)
    : juce::AudioProcessorEditor (processor)
    , processorRef (processor)
    , lookAndFeelHolder (lu::getSharedLookAndFeel())
    , tooltipWindow (this, EditorDesign::tooltipDelayMs)
    , vhsScreen (processor)
    , curveEditor (processor)
    , ringTab ("RING")
    , duckingTab ("DUCKING")
    , slotAButton ("A")
    , slotBButton ("B")
    , copyButton ("A>B")
    , fineButton ("FINE")
    , depthKnob ("DEPTH", lu::Palette::duck)
    , morphKnob ("MORPH", lu::Palette::duck)
    , lowXKnob ("LOW X", lu::Palette::bands)
    , highXKnob ("HIGH X", lu::Palette::bands)
    , ringDepthKnob ("RING DEPTH", lu::Palette::ring)
    , ringEnvKnob ("ENV FOLLOW", lu::Palette::ring)
    , ringBiasKnob ("RM<>AM", lu::Palette::ring)
    , ringToneKnob ("TONE", lu::Palette::ring)
    , scGainKnob ("SC GAIN", lu::Palette::trigger)
    , sensKnob ("SENS", lu::Palette::trigger)
    , threshKnob ("THRESH", lu::Palette::trigger)
    , detHpfKnob ("DETECT HPF", lu::Palette::trigger)
    , holdKnob ("HOLD", lu::Palette::trigger)
    , lengthKnob ("LENGTH", lu::Palette::time)
    , lookaheadKnob ("LOOKAHEAD", lu::Palette::time)
    , preDuckKnob ("PRE-DUCK", lu::Palette::time)
    , smoothKnob ("SMOOTH", lu::Palette::time)
    , mixKnob ("MIX", lu::Palette::output)
    , outputKnob ("OUTPUT", lu::Palette::output)
{
    // Makes sure the "UI" child exists before any property is read from it.
    uiTree();
    skinIndex = 0;
    applySkin();

    // Only clamped here; readNavigationState corrects it once the multiband setting is known.
    band = std::clamp ((int) uiTree().getProperty (EditorUiKeys::band, 0), 0, 3);
    slot = EditorUiKeys::toSlot (uiTree().getProperty (EditorUiKeys::slot, 0));

    // The state tree itself, not its "UI" child: a state restore replaces the child, and the
    // tree keeps its listeners across the restore.
    processorRef.apvts.state.addListener (this);

    // The safe pointer that valueTreePropertyChanged may make on another thread then only
    // shares this one's weak reference instead of creating it there.
    const juce::Component::SafePointer<QuorpSidechainEditor> firstReference (this);

    // Controls are configured before the navigation is read and bound. The bind calls below need
    // module, band and slot set and the knobs ready to attach.
    configureControls();
    readNavigationState();

    // setSlot rebinds again and sets the slot toggles and copy label; setPage sets page
    // visibility. Together they bring every control in line with the restored navigation.
    bindBandControls();
    setSlot (slot);
    setPage (page);
    updateControlStates();

    contentView.paintHook = [this] (juce::Graphics& g)
    { paintContent (g); };
    resizeSettleTimer.hook = [this]
    { checkResizeSettled(); };
    snapshotTimer.hook = [this]
    { makeResizeSnapshot(); };

    // Listening to all children means a mouse release on any control restarts the snapshot timer.
    contentView.addMouseListener (this, true);
    contentView.setOpaque (true);
    addAndMakeVisible (contentView);
    contentView.setBounds (EditorDesign::canvas);

    layoutControls();

    // A missing value gives 1.0; a non-finite value also gives 1.0, and anything else is clamped
    // to 0.6..1.75.
    const auto scale = EditorUiKeys::toScale (uiTree().getProperty (EditorUiKeys::uiScale, 1.0));

    setResizable (true, true);
    setResizeLimits (EditorDesign::minWidth, EditorDesign::minHeightLimit, EditorDesign::maxWidth, EditorDesign::maxHeightLimit);
    getConstrainer()->setFixedAspectRatio (EditorDesign::aspectRatio);

    // settingSize is cleared only after this call. So while it is still set, the resized() this
    // triggers neither starts a live resize nor writes uiScale back.
    setSize (juce::roundToInt (EditorDesign::canvasWidth * scale), juce::roundToInt (EditorDesign::canvasHeight * scale));
    settingSize = false;
    // The canvas scale is applied here explicitly, because resized() may have run before
    // settingSize was cleared.
    setCanvasScaleFromWidth();

    // The snapshot is prepared ahead of time, so it is ready when the user first drags the window
    // size.
    if (!liveResizing)
        snapshotTimer.startTimer (EditorDesign::snapshotRefreshMs);

    startTimerHz (EditorDesign::timerHz);
}

QuorpSidechainEditor::~QuorpSidechainEditor()
{
    // The listener is removed and timers stopped first, so no callback reaches a half-destroyed
    // editor.
    processorRef.apvts.state.removeListener (this);
    resizeSettleTimer.stopTimer();
    snapshotTimer.stopTimer();
    contentView.removeMouseListener (this);
    ringButton.removeMouseListener (&pressWatch);
    stopTimer();
}

juce::ValueTree QuorpSidechainEditor::uiTree()
{
    // Fetched on every call, because a state restore replaces the child and a stored tree would go
    // stale.
    return processorRef.apvts.state.getOrCreateChildWithName (EditorUiKeys::uiType, nullptr);
}

void QuorpSidechainEditor::readNavigationState()
{
    // Kept so the timer can tell when multiband flips.
    lastMultiband = isOn ("multiband");
    band = EditorUiKeys::toBand (band, lastMultiband);

    auto ui = uiTree();
    // With no stored module, the ring module is chosen while ring is on, otherwise ducking. The
    // page then defaults to the module: ring gives page 0 and ducking gives page 1.
    module = EditorUiKeys::toModule (ui.getProperty (EditorUiKeys::module, isOn ("ringOn") ? 0 : 1));
    page = EditorUiKeys::toPage (ui.getProperty (EditorUiKeys::page, module));
}

void QuorpSidechainEditor::applySkin()
{
    static const juce::Identifier skinProperty{ "qpSkin" };
    getProperties().set (skinProperty, skinIndex);

    if (lu::getSkin() != skinIndex)
    {
        lu::setSkin (skinIndex);
        lookAndFeelHolder->lookAndFeel.applyPalette();
    }
}

float QuorpSidechainEditor::rawValue (const char* parameterId) const
{
    // The parameter must exist, since the returned pointer is dereferenced.
    return processorRef.apvts.getRawParameterValue (parameterId)->load();
}

bool QuorpSidechainEditor::isOn (const char* parameterId) const
{
    // Any raw value above 0.5 counts as on.
    return rawValue (parameterId) > 0.5f;
}

void QuorpSidechainEditor::tellHostStateChanged()
{
    // Marks a non-parameter change, so the host treats curve edits as changed plug-in state.
    processorRef.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged (true));
}

void QuorpSidechainEditor::mouseUp (const juce::MouseEvent&)
{
    // Each release restarts the delay, so the snapshot is taken once the mouse has rested.
    if (!liveResizing)
        snapshotTimer.startTimer (EditorDesign::snapshotRefreshMs);
}

void QuorpSidechainEditor::timerCallback()
{
    const auto multiband = isOn ("multiband");

    if (multiband != lastMultiband)
    {
        lastMultiband = multiband;
        // Switching multiband on selects band 2, and switching it off selects the full band 0,
        // matching toBand's rules.
        setBand (multiband ? 2 : 0);
    }

    updateControlStates();
}

// May run on whichever thread changed the state (a restore, the MIDI curve transfer), so it
// only posts the work to the message thread.
void QuorpSidechainEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only a curvesVersion change on the "UI" child triggers a reload; every other property is
    // ignored.
    if (!tree.hasType (EditorUiKeys::uiType) || property != EditorUiKeys::curvesVersion)
        return;

    // The safe pointer turns null if the editor is deleted before the posted call runs, and the
    // reload is then skipped.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<QuorpSidechainEditor> (this)]
                                     {
                                         if (editor != nullptr)
                                             editor->reloadChangedCurves(); });
}

void QuorpSidechainEditor::reloadChangedCurves()
{
    // The curve view and the scope both reread their state.
    curveEditor.refresh();
    vhsScreen.reloadUiState();
}
