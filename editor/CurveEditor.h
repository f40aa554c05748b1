#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class QuorpSidechainProcessor;

/** The view of one curve of the processor's curve set, and the place where curves are drawn. */
class CurveEditor : public juce::Component,
                    public juce::Timer
{
public:
    explicit CurveEditor (QuorpSidechainProcessor& processor);
    ~CurveEditor() override;

    /** Chooses the edited curve: 0..3 ducking curves, 4..7 ring curves (always slot 0). */
    void setTarget (int32_t newCurveIndex, int32_t newSlot);

    /** Redraws from the processor's curves after they changed behind the view's back. */
    void refresh();

    int32_t getCurveIndex() const noexcept { return curveIndex; }
    int32_t getSlot() const noexcept { return slot; }

    void timerCallback() override;

    /** LINK: an edit of band 1, 2 or 3 goes to all three bands. Written by the editor. */
    bool linked = false;

private:
    QuorpSidechainProcessor& processorRef;
    int32_t curveIndex = 0;
    int32_t slot = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveEditor)
};
