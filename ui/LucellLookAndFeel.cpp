/*
 * Implements the look-and-feel's colours, fonts and corner resizer. The constructor copies the
 * current Palette into JUCE colour ids, the font overrides go through makeFont, and the resizer is
 * drawn as three diagonal grips. applyPalette copies Palette values at the moment it runs, so
 * after a skin change it must be called again before popup menus, combo boxes and tooltips show
 * the new colours.
 */
#include "ui/LucellLookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace lu
{

LucellLookAndFeel::LucellLookAndFeel()
{
    applyPalette();
}

LucellLookAndFeel::~LucellLookAndFeel() = default;

void LucellLookAndFeel::applyPalette()
{
    setColour (juce::PopupMenu::backgroundColourId, Palette::panel);
    setColour (juce::PopupMenu::textColourId, Palette::text);
    // The highlight is the bands colour at 30 % alpha, so the menu's panel colour still shows
    // through behind the highlighted item.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::bands.withAlpha (0.3f));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::ComboBox::textColourId, FixedColours::comboText);
    setColour (juce::ComboBox::arrowColourId, Palette::duck);
    setColour (juce::TooltipWindow::backgroundColourId, Palette::panel);
    setColour (juce::TooltipWindow::textColourId, Palette::text);
    setColour (juce::TooltipWindow::outlineColourId, Palette::duck.withAlpha (0.5f));
}

juce::Typeface::Ptr LucellLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Bold fonts use the bold typeface when there is one. Other fonts, and bold fonts without a
    // bold typeface, use the medium typeface. Only when that is also null does JUCE's own lookup
    // apply.
    if (font.isBold() && getBoldTypeface() != nullptr)
        return getBoldTypeface();

    if (getMediumTypeface() != nullptr)
        return getMediumTypeface();

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Font LucellLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The height follows the button at 0.55 of its height, capped at 15: a 20 px button gives 11
    // and a 30 px button gives 16.5, which is capped to 15.
    return makeFont (juce::jmin (0.55f * (float) buttonHeight, 15.0f), true);
}

juce::Font LucellLookAndFeel::getPopupMenuFont()
{
    return makeFont (14.0f, false);
}

juce::Font LucellLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (14.0f, false);
}

void LucellLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Grip opacity depends on state: 1 while dragging, 0.85 under the mouse and 0.45 otherwise.
    // The halo stroke below scales with it.
    const auto alpha = isMouseDragging ? 1.0f : (isMouseOver ? 0.85f : 0.45f);
    const auto width = (float) w, height = (float) h;
    const auto m = juce::jmin (width, height);

    // Draws three parallel diagonals, each running from the bottom edge to the right edge,
    // starting a fraction k of the shorter side from the corner. In a 20 x 20 resizer they start
    // 5.6, 11.2 and 16.8 px in.
    for (const auto k : { 0.28f, 0.56f, 0.84f })
    {
        const juce::Line<float> grip { width - k * m, height - 2.0f, width - 2.0f, height - k * m };
        g.setColour (Palette::duck.withAlpha (0.18f * alpha));
        // A wide faint stroke is drawn first and a thin full one over it, so each grip gets a soft
        // halo.
        g.drawLine (grip, 4.0f);
        g.setColour (Palette::duck.withAlpha (alpha));
        g.drawLine (grip, 1.4f);
    }
}

} // namespace lu
