/*
 * Paints text buttons in two roles, told apart by whether a click toggles the button. A switch
 * toggles on click and shows a lamp whose colour comes from its "colour" property. A tab does not
 * toggle on click and is coloured as selected when its toggle state is on. The background and text
 * painters share the same role tests, so the lamp space and the pressed offset stay in step.
 */
#include "ui/LucellLookAndFeel.h"

#include "ui/Painters.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

namespace lu
{

namespace
{
    const juce::Colour quorpTabColour { 0xffff3fa4 };

    // A switch toggles itself on click; a selected tab is on but set by the editor.
    bool isSwitch (const juce::Button& button)
    {
        return button.getClickingTogglesState();
    }

    bool isSelectedTab (const juce::Button& button)
    {
        return button.getToggleState() && ! isSwitch (button);
    }

    // The property holds the ARGB value as an int or a 64-bit int; either way its low 32 bits
    // are the colour (reading through int64 also keeps a stray double from overflowing).
    juce::Colour accentOf (const juce::Button& button)
    {
        // A missing property falls back to the duck accent. Any colour that is read is passed
        // through remapToCurrentSkin.
        const auto& property = button.getProperties()["colour"];

        if (property.isVoid())
            return Palette::duck;

        return remapToCurrentSkin (juce::Colour ((juce::uint32) (juce::int64) property));
    }

    juce::Colour baseColourOf (const juce::Button& button)
    {
        if (! isSelectedTab (button))
            return FixedColours::buttonFace;

        // Any value under "quorp" selects the tab colour; only the property's presence is checked.
        return button.getProperties().contains ("quorp") ? quorpTabColour : FixedColours::buttonOn;
    }

    float lampLevelOf (const juce::Button& button)
    {
        if (! button.getToggleState())
            return 0.0f;

        // An off switch has an unlit lamp; an on switch is full, or 0.4 when disabled.
        return button.isEnabled() ? 1.0f : 0.4f;
    }
} // namespace

void LucellLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto face = button.getLocalBounds().toFloat().reduced (2.0f);
    const auto selectedTab = isSelectedTab (button);

    // The drop shadow is drawn only when the button is not pressed, and a pressed face moves 1 px
    // down, so the button looks pushed in.
    if (! shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRoundedRectangle (face.translated (1.0f, 2.0f), 4.0f);
    }

    auto base = baseColourOf (button);

    if (shouldDrawButtonAsHighlighted)
        base = base.brighter (0.06f);

    if (shouldDrawButtonAsDown)
    {
        base = base.darker (0.08f);
        face.translate (0.0f, 1.0f);
    }

    const auto fx = face.getX(), fy = face.getY(), fw = face.getWidth(), fh = face.getHeight();

    // A selected tab gets a wide, faint outline around its face.
    if (selectedTab)
    {
        g.setColour (base.withAlpha (0.25f));
        g.drawRoundedRectangle (face.expanded (1.5f), 5.5f, 3.0f);
    }

    // A vertical gradient, lighter at the top. The x coordinates are both 0 because only the y
    // direction matters.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.12f), 0.0f, fy, base.darker (0.08f), 0.0f, fy + fh, false));
    g.fillRoundedRectangle (face, 4.0f);

    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawLine (fx + 3.0f, fy + 1.0f, fx + fw - 3.0f, fy + 1.0f, 1.0f);

    g.setColour (selectedTab ? base.darker (0.4f) : FixedColours::outline.withAlpha (0.8f));
    // The outline is inset by half a pixel, and jmax keeps its size non-negative on very small
    // buttons.
    g.drawRoundedRectangle ({ fx + 0.5f, fy + 0.5f, juce::jmax (0.0f, fw - 1.0f), juce::jmax (0.0f, fh - 1.0f) },
                            4.0f, 1.0f);

    // The lamp sits 12 px from the left edge, vertically centred. drawButtonText trims 16 px off
    // the left of a switch so its text clears the lamp.
    if (isSwitch (button))
        drawLamp (g, { fx + 12.0f, fy + fh / 2.0f }, 7.0f, accentOf (button), lampLevelOf (button));
}

void LucellLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    auto area = button.getLocalBounds().toFloat().reduced (4.0f, 2.0f);
    const auto colour = isSelectedTab (button) ? juce::Colours::white : FixedColours::brightText;
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));

    if (isSwitch (button))
        area = area.withTrimmedLeft (16.0f);

    // The text moves down 1 px to follow the pressed face.
    if (button.isDown())
        area.translate (0.0f, 1.0f);

    g.drawText (button.getButtonText(), area, juce::Justification::centred, false);
}

} // namespace lu
