#pragma once

#include "editor/CurveEditor.h"
#include "editor/HeldKnobRebind.h"
#include "editor/VhsScreen.h"
#include "ui/DefaultLookAndFeelHolder.h"
#include "ui/Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class QuorpSidechainProcessor;

/** The plug-in's window content. Every control lives on one 1240 x 818 canvas (the content
    view) that a single transform scales to the window; the window resizes at a fixed aspect.
    While the user drags the size, a snapshot of the canvas stands in for it.

    The editor's own settings (module, page, band, slot, LINK, scale) live in the "UI" child of
    the processor's state tree, so they are saved with the plug-in without telling the host.
    Message thread only, except valueTreePropertyChanged, which only posts a call. */
class QuorpSidechainEditor : public juce::AudioProcessorEditor,
                             public juce::Timer,
                             public juce::ValueTree::Listener
{
public:
    explicit QuorpSidechainEditor (QuorpSidechainProcessor& processor);
    ~QuorpSidechainEditor() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    /** The canvas: holds every control at design size and paints through a hook. */
    class ContentView : public juce::Component
    {
    public:
        ~ContentView() override = default;

        void paint (juce::Graphics& g) override
        {
            if (paintHook)
                paintHook (g);
        }

        std::function<void (juce::Graphics&)> paintHook;
    };

    /** Knows whether a mouse button is held on the component it listens to. It hears the
        release only after the component itself has handled it. */
    class PressWatch : public juce::MouseListener
    {
    public:
        ~PressWatch() override = default;

        void mouseDown (const juce::MouseEvent&) override { pressed = true; }
        void mouseUp (const juce::MouseEvent&) override { pressed = false; }

        bool pressed = false;
    };

    /** A one-shot timer: each start fires the hook at most once; a restart while it runs
        starts the countdown again. */
    class SettleTimer : public juce::Timer
    {
    public:
        void timerCallback() override
        {
            stopTimer();

            if (hook)
                hook();
        }

        std::function<void()> hook;
    };

private:
    friend struct EditorProbe; // lets the tests look at the controls

    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // Construction and "UI" keys (QuorpSidechainEditor.cpp)
    juce::ValueTree uiTree();
    void readNavigationState();
    void applySkin();
    void reloadChangedCurves();
    float rawValue (const char* parameterId) const;
    bool isOn (const char* parameterId) const;
    void tellHostStateChanged();

    // Controls (EditorControls.cpp)
    void setupToggleButton (juce::TextButton& button, const juce::String& text, juce::Colour colour,
                            const juce::String& tooltip);
    void setupChoiceBox (juce::ComboBox& box, const juce::StringArray& choices, const juce::String& parameterId,
                         std::unique_ptr<ComboBoxAttachment>& attachment, const juce::String& tooltip);
    void attachSlider (lu::Knob& knob, const juce::String& parameterId, std::unique_ptr<SliderAttachment>& attachment);
    void attachButton (juce::TextButton& button, const juce::String& parameterId, std::unique_ptr<ButtonAttachment>& attachment);

    struct KnobSetup
    {
        lu::Knob& knob;
        const char* parameterId;
        std::unique_ptr<SliderAttachment>& attachment;
        const char* tooltip; // nullptr: none
        bool visible;
    };

    void addKnobGroup (std::initializer_list<KnobSetup> knobs);
    void configureControls();
    void configureTopBar();
    void configureNavigation();
    void configureRingPage();
    void configureDuckingAndBandControls();
    void configureTriggerSection();
    void configureTimeSection();
    void configureOutputSection();

    // Navigation and control states (EditorNavigation.cpp)
    void setModule (int newModule);
    void setBand (int newBand);
    void setSlot (int newSlot);
    void setPage (int newPage);
    void bindBandControls();
    void updateControlStates();
    void repaintPagePanel();
    int editedCurveIndex() const;

    // Presets and A/B copy (EditorPresets.cpp)
    void presetChosen();
    void copyToOtherSlot();

    // Layout (EditorLayout.cpp)
    void layoutControls();
    void layoutPagePanel();
    void layoutLowerPanels();
    void layoutHeaderRow();

    // Painting (EditorPainting.cpp)
    void paintContent (juce::Graphics& g);
    void renderBackgroundCache (float scale, int32_t key);
    void paintDecorations (juce::Graphics& g);
    void paintPageHeader (juce::Graphics& g);
    void paintCaptions (juce::Graphics& g);

    // Resizing (EditorResize.cpp)
    void setCanvasScaleFromWidth();
    void writeUiScale();
    void makeResizeSnapshot();
    void checkResizeSettled();
    void finishLiveResize();

    QuorpSidechainProcessor& processorRef;
    std::shared_ptr<lu::DefaultLookAndFeelHolder> lookAndFeelHolder;
    juce::TooltipWindow tooltipWindow;
    ContentView contentView;
    int32_t backgroundKey = -1;
    int32_t headerLayoutKey = -1;

    juce::TextButton duckButton, ringButton, multibandButton, bypassButton;
    std::unique_ptr<ButtonAttachment> duckAttachment, ringAttachment, multibandAttachment, bypassAttachment;
    PressWatch pressWatch;

    VhsScreen vhsScreen;
    CurveEditor curveEditor;

    juce::TextButton ringTab, duckingTab;
    std::array<juce::TextButton, 3> bandTabs;
    juce::TextButton slotAButton, slotBButton, copyButton, linkButton;
    juce::ComboBox presetBox;
    juce::TextButton fineButton;

    lu::Knob depthKnob, morphKnob;
    juce::ComboBox stereoBox;
    std::unique_ptr<SliderAttachment> depthAttachment, morphAttachment;
    std::unique_ptr<ComboBoxAttachment> stereoAttachment;

    juce::ComboBox soloBox;
    lu::Knob lowXKnob, highXKnob;
    std::unique_ptr<SliderAttachment> lowXAttachment, highXAttachment;
    std::unique_ptr<ComboBoxAttachment> soloAttachment;

    juce::ComboBox carrierBox;
    lu::Knob ringDepthKnob, ringEnvKnob, ringBiasKnob, ringToneKnob;
    std::unique_ptr<ComboBoxAttachment> carrierAttachment;
    std::unique_ptr<SliderAttachment> ringDepthAttachment, ringEnvAttachment, ringBiasAttachment, ringToneAttachment;

    int32_t page = 1;
    int32_t skinIndex = 0;

    juce::ComboBox sourceBox, detModeBox;
    juce::TextButton listenButton;
    lu::Knob scGainKnob, sensKnob, threshKnob, detHpfKnob, holdKnob;
    std::unique_ptr<ComboBoxAttachment> sourceAttachment, detModeAttachment;
    std::unique_ptr<ButtonAttachment> listenAttachment;
    std::unique_ptr<SliderAttachment> scGainAttachment, sensAttachment, threshAttachment, detHpfAttachment, holdAttachment;

    juce::ComboBox lenModeBox, lenSyncBox, rateBox;
    lu::Knob lengthKnob, lookaheadKnob, preDuckKnob, smoothKnob;
    std::unique_ptr<ComboBoxAttachment> lenModeAttachment, lenSyncAttachment, rateAttachment;
    std::unique_ptr<SliderAttachment> lenMsAttachment, lookaheadAttachment, preDuckAttachment, smoothAttachment;

    lu::Knob mixKnob, outputKnob;
    std::unique_ptr<SliderAttachment> mixAttachment, outGainAttachment;

    juce::Rectangle<int> headerRect, curvePanelRect, pagePanelRect, triggerPanelRect, timePanelRect, outputPanelRect;
    juce::Image backgroundCache;
    float backgroundScale = 0.0f;

    // The background texture under the decorations, kept at the last pixel size and skin, so
    // that a change of page, band or solo state only paints the decorations again.
    juce::Image backgroundTexture;
    int backgroundTextureSkin = -1;

    SettleTimer resizeSettleTimer, snapshotTimer;
    juce::Image resizeSnapshot;
    bool liveResizing = false;
    bool settingSize = true;
    bool takingSnapshot = false;

    int32_t module = 1;
    int32_t band = 0;
    int32_t slot = 0;
    bool lastMultiband = false;

    // Rebinds of the per-band knobs, held back while the user drags one (declared after the
    // knobs, whose sliders they watch).
    HeldKnobRebind depthRebind{ depthKnob.slider };
    HeldKnobRebind morphRebind{ morphKnob.slider };
    HeldKnobRebind ringDepthRebind{ ringDepthKnob.slider };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorpSidechainEditor)
};
