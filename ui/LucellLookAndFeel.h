#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lu
{

/** The product's look-and-feel: buttons, switches, tabs, rotary knobs, combo boxes, popup menus
    and the corner resizer, with every text in the embedded JetBrains Mono typefaces.

    Controls pass their choices through component properties: "colour" (a switch's lamp colour,
    ARGB), "quorp" (a tab drawn in its own accent while selected) and "origin" (the value at
    which a knob's arc starts). */
class LucellLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LucellLookAndFeel();
    ~LucellLookAndFeel() override;

    /** Copies the current Palette into the colour ids that JUCE's own drawing reads. */
    void applyPalette();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LucellLookAndFeel)
};

} // namespace lu
