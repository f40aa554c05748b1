#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace lu
{

/** A rotary knob with its caption and value text. The caption sits above the knob (or left of
    it in the beside layout) and the value below it (or right of it); while the knob is held,
    the caption strip shows the value in a text pill. */
class Knob : public juce::Component,
             public juce::Slider::Listener
{
public:
    /** origin: the value at which the value arc starts; NaN for none (the slider's minimum, or
        0 for a range that spans 0). */
    Knob (const juce::String& labelText, juce::Colour colour,
          double origin = std::numeric_limits<double>::quiet_NaN());
    ~Knob() override;

    void setKnobColour (juce::Colour colour);
    void setLabelBeside (bool beside);

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider slider;

private:
    void paintTopLayout (juce::Graphics& g, const juce::String& valueText, float alpha, bool pressed);
    void paintBesideLayout (juce::Graphics& g, const juce::String& valueText, float alpha, bool pressed);

    juce::String label;
    bool labelBeside = false;
    int labelWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace lu
