#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Moves a knob to another parameter, but never while the mouse drags it. A drag is one
    gesture on one parameter for the host (begun on the press, ended on the release), so a
    rebind asked for during the drag waits for the drag's end; the knob goes on driving the
    parameter it began on until then. Message thread only. */
class HeldKnobRebind
{
public:
    explicit HeldKnobRebind (juce::Slider& sliderToWatch);
    ~HeldKnobRebind();

    /** Runs the rebind now, or once the current drag has ended; a later rebind replaces one
        that is still waiting. */
    void run (std::function<void()> rebind);

private:
    void dragEnded();

    juce::Slider& slider;
    std::function<void()> pending;

    JUCE_DECLARE_NON_COPYABLE (HeldKnobRebind)
};
