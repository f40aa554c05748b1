/*
 * Draws a rotary slider with a caption and its value text, in one of two layouts. The top layout
 * stacks caption strip, knob and value strip. The beside layout puts the caption on the left, a
 * square knob next to it, and the value after that. The Knob paints the text itself and listens to
 * its own slider, repainting on value changes and drags so that the text and pressed state stay
 * current. Call setLabelBeside before relying on the beside layout, because it is what measures
 * the caption width.
 */
#include "ui/Knob.h"

#include "ui/Fonts.h"
#include "ui/Painters.h"
#include "ui/Palette.h"

#include <cmath>

namespace lu
{

namespace
{
    // Pixel heights of the caption and value strips in the top layout. The same text height is
    // used in both layouts.
    constexpr int captionStripHeight = 22;
    constexpr int valueStripHeight = 17;
    constexpr float textHeight = 13.0f;
} // namespace

Knob::Knob (const juce::String& labelText, juce::Colour colour, double origin)
    : label (labelText)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    // The knob draws its own value text, so the slider's popup stays off.
    slider.setPopupDisplayEnabled (false, false, nullptr, 2000);
    slider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);

    // The origin is stored as a slider property that the look-and-feel's rotary drawing reads. A
    // NaN origin leaves the property unset, so the default start rule applies.
    if (! std::isnan (origin))
        slider.getProperties().set ("origin", origin);

    slider.addListener (this);
    addAndMakeVisible (slider);
}

Knob::~Knob()
{
    slider.removeListener (this);
}

void Knob::setKnobColour (juce::Colour colour)
{
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    repaint();
}

void Knob::setLabelBeside (bool beside)
{
    labelBeside = beside;
    // The caption width is measured in the bold caption font, plus 6 px of padding. For example, a
    // 40 px caption gives a labelWidth of 46. Only the beside layout uses it.
    labelWidth = juce::roundToInt (measureTextWidth (makeFont (textHeight, true), label)) + 6;
    resized();
    repaint();
}

void Knob::resized()
{
    auto bounds = getLocalBounds();

    if (labelBeside)
    {
        // Caption column first, then a square knob whose side is the smaller of the remaining
        // width and the height. For example, a 200 x 40 area with a labelWidth of 46 puts the
        // slider at x 46 with a width of min(154, 40) = 40.
        const auto captionWidth = juce::jmin (labelWidth, bounds.getWidth());
        slider.setBounds (bounds.getX() + captionWidth, bounds.getY(),
                          juce::jmin (bounds.getWidth() - captionWidth, bounds.getHeight()), bounds.getHeight());
        return;
    }

    // Each strip is capped at the height that remains, so a short area gives an empty slider
    // instead of a negative one. For example, a height of 30 loses 22, leaves 8, then loses min(8,
    // 17) = 8, which leaves 0 for the knob.
    bounds.removeFromTop (juce::jmin (bounds.getHeight(), captionStripHeight));
    bounds.removeFromBottom (juce::jmin (bounds.getHeight(), valueStripHeight));
    slider.setBounds (bounds);
}

void Knob::paint (juce::Graphics& g)
{
    const auto valueText = slider.getTextFromValue (slider.getValue());
    const auto alpha = isEnabled() ? 1.0f : 0.4f;
    // False means only a press on the slider itself counts, not a press on a child of it.
    const auto pressed = slider.isMouseButtonDown (false);

    if (labelBeside)
        paintBesideLayout (g, valueText, alpha, pressed);
    else
        paintTopLayout (g, valueText, alpha, pressed);
}

void Knob::paintTopLayout (juce::Graphics& g, const juce::String& valueText, float alpha, bool pressed)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The caption strip is capped at the component's height, so the value strip gets whatever is
    // left, down to 0.
    const auto captionHeight = juce::jmin (h, (float) captionStripHeight);

    // While the knob is held, a pill showing the live value takes the caption's place.
    if (pressed)
    {
        drawTextPill (g, { x, y, w, captionHeight }, valueText, Palette::duck);
    }
    else
    {
        g.setFont (makeFont (textHeight, true));
        g.setColour (Palette::text.withAlpha (alpha));
        g.drawText (label, juce::Rectangle<float> { x, y, w, captionHeight }, juce::Justification::centred, false);
    }

    const auto valueHeight = juce::jmin (h - captionHeight, (float) valueStripHeight);
    g.setFont (makeFont (textHeight, false));
    g.setColour (Palette::text.withAlpha (alpha));
    g.drawText (valueText, juce::Rectangle<float> { x, y + h - valueHeight, w, valueHeight },
                juce::Justification::centred, false);
}

void Knob::paintBesideLayout (juce::Graphics& g, const juce::String& valueText, float alpha, bool pressed)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto captionWidth = juce::jmin (w, (float) labelWidth);

    g.setFont (makeFont (textHeight, true));
    g.setColour (Palette::text.withAlpha (alpha));
    g.drawText (label, juce::Rectangle<float> { x, y, captionWidth, h }, juce::Justification::centredLeft, false);

    // The value starts 4 past the square knob, or gets no room when the knob is narrower.
    const auto gap = juce::jmin (w - captionWidth, h + 4.0f);
    g.setFont (makeFont (textHeight, false));
    // The value turns white while the knob is held, because this layout has no pill to show the
    // press.
    g.setColour ((pressed ? juce::Colours::white : Palette::text).withAlpha (alpha));
    g.drawText (valueText, juce::Rectangle<float> { x + captionWidth + gap, y, w - captionWidth - gap, h },
                juce::Justification::centredLeft, false);
}

// The value text and the pressed look are painted by the Knob rather than the slider, so each of
// these events has to repaint the Knob.
void Knob::sliderValueChanged (juce::Slider*) { repaint(); }
void Knob::sliderDragStarted (juce::Slider*) { repaint(); }
void Knob::sliderDragEnded (juce::Slider*) { repaint(); }

} // namespace lu
