#pragma once

#include "editor/QuorpSidechainEditor.h"
#include "processor/QuorpSidechainProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

/** The tests' view of an editor's insides: its controls by member name, its navigation state
    and its caches. */
struct EditorProbe
{
    explicit EditorProbe (QuorpSidechainEditor& editorToInspect)
        : editor (editorToInspect)
    {
    }

    /** Every control of the canvas by its member name. */
    std::map<std::string, juce::Component*> controls() const
    {
        auto& e = editor;
        return {
            { "ringButton", &e.ringButton },
            { "duckButton", &e.duckButton },
            { "multibandButton", &e.multibandButton },
            { "bypassButton", &e.bypassButton },
            { "vhsScreen", &e.vhsScreen },
            { "curveEditor", &e.curveEditor },
            { "ringTab", &e.ringTab },
            { "duckingTab", &e.duckingTab },
            { "bandTab0", &e.bandTabs[0] },
            { "bandTab1", &e.bandTabs[1] },
            { "bandTab2", &e.bandTabs[2] },
            { "slotAButton", &e.slotAButton },
            { "slotBButton", &e.slotBButton },
            { "copyButton", &e.copyButton },
            { "linkButton", &e.linkButton },
            { "presetBox", &e.presetBox },
            { "fineButton", &e.fineButton },
            { "depthKnob", &e.depthKnob },
            { "morphKnob", &e.morphKnob },
            { "stereoBox", &e.stereoBox },
            { "soloBox", &e.soloBox },
            { "lowXKnob", &e.lowXKnob },
            { "highXKnob", &e.highXKnob },
            { "carrierBox", &e.carrierBox },
            { "ringDepthKnob", &e.ringDepthKnob },
            { "ringEnvKnob", &e.ringEnvKnob },
            { "ringBiasKnob", &e.ringBiasKnob },
            { "ringToneKnob", &e.ringToneKnob },
            { "sourceBox", &e.sourceBox },
            { "detModeBox", &e.detModeBox },
            { "listenButton", &e.listenButton },
            { "scGainKnob", &e.scGainKnob },
            { "sensKnob", &e.sensKnob },
            { "threshKnob", &e.threshKnob },
            { "detHpfKnob", &e.detHpfKnob },
            { "holdKnob", &e.holdKnob },
            { "lenModeBox", &e.lenModeBox },
            { "lenSyncBox", &e.lenSyncBox },
            { "rateBox", &e.rateBox },
            { "lengthKnob", &e.lengthKnob },
            { "lookaheadKnob", &e.lookaheadKnob },
            { "preDuckKnob", &e.preDuckKnob },
            { "smoothKnob", &e.smoothKnob },
            { "mixKnob", &e.mixKnob },
            { "outputKnob", &e.outputKnob },
        };
    }

    juce::Component& control (const std::string& name) const
    {
        const auto all = controls();
        const auto found = all.find (name);

        if (found == all.end())
            throw std::out_of_range ("no control named " + name);

        return *found->second;
    }

    template <typename Kind>
    Kind& as (const std::string& name) const
    {
        auto* kind = dynamic_cast<Kind*> (&control (name));

        if (kind == nullptr)
            throw std::invalid_argument (name + " is not of the asked kind");

        return *kind;
    }

    juce::Component& contentView() const { return editor.contentView; }
    CurveEditor& curveEditor() const { return editor.curveEditor; }
    VhsScreen& vhsScreen() const { return editor.vhsScreen; }

    int module() const { return editor.module; }
    int page() const { return editor.page; }
    int band() const { return editor.band; }
    int slot() const { return editor.slot; }

    bool liveResizing() const { return editor.liveResizing; }
    const juce::Image& resizeSnapshot() const { return editor.resizeSnapshot; }
    const juce::Image& backgroundCache() const { return editor.backgroundCache; }
    float backgroundScale() const { return editor.backgroundScale; }

    void setModule (int m) const { editor.setModule (m); }
    void setBand (int b) const { editor.setBand (b); }
    void setSlot (int s) const { editor.setSlot (s); }
    void setPage (int p) const { editor.setPage (p); }
    void tick() const { editor.timerCallback(); }

    /** Paints the canvas alone (its cached picture) at the given pixel scale. */
    void paintCanvas (juce::Graphics& g) const { editor.contentView.paint (g); }

    QuorpSidechainEditor& editor;
};

/** A processor and, while open, its editor, made and released the way the wrappers do. */
class EditorHarness
{
public:
    EditorHarness() = default;
    ~EditorHarness() { close(); }

    QuorpSidechainEditor& open()
    {
        auto* made = processor.createEditorIfNeeded();
        editor.reset (dynamic_cast<QuorpSidechainEditor*> (made));

        if (editor == nullptr)
            throw std::logic_error ("the processor made no QuorpSidechainEditor");

        return *editor;
    }

    void close()
    {
        if (editor == nullptr)
            return;

        if (editor->isOnDesktop())
            editor->removeFromDesktop();

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    EditorProbe probe() { return EditorProbe (*editor); }

    juce::ValueTree ui() { return processor.apvts.state.getOrCreateChildWithName ("UI", nullptr); }

    float raw (const juce::String& id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    QuorpSidechainProcessor processor;
    std::unique_ptr<QuorpSidechainEditor> editor;
};

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Lets the message loop run until the condition holds or the time is up; returns whether it
    holds. For what timers and posted calls bring about: how soon that happens depends on how
    busy the machine is, so the time given is generous. */
template <typename Condition>
bool pumpUntil (Condition&& condition, int timeoutMilliseconds = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

/** Lets the message loop run for a while, so that timers and posted calls get their turn. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** An editor in a real window on the screen, driven by real mouse events through its window. */
class ShowingEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor = &harness.open();
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);

        // Beyond the right edge of the screen, where the windows of tests running at the same
        // time on the same display can neither cover it nor expose it.
        editor->setTopLeftPosition (4000, 0);
        editor->setVisible (true);
        ASSERT_TRUE (editor->isShowing());
    }

    /** Moves the desktop's main mouse to a point of the editor with these buttons held. */
    void mouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

    /** A left click in the middle of a component, as a user makes it. */
    void click (juce::Component& component)
    {
        const auto centre = editor->getLocalPoint (&component, component.getLocalBounds().getCentre().toFloat());
        mouse (centre, {});
        mouse (centre, juce::ModifierKeys::leftButtonModifier);
        mouse (centre, {});
    }

    void click (const std::string& controlName) { click (harness.probe().control (controlName)); }

    EditorHarness harness;
    QuorpSidechainEditor* editor = nullptr;
};
