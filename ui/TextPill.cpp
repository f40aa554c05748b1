/*
 * Draws a value tag. It picks a font that fits, sizes a rounded pill around the text, then paints
 * a faint wide rim, a dark inset fill, a thin rim and white centred text. The rim colour goes
 * through remapToCurrentSkin, so a colour taken from a skin row is shown in the current skin's
 * version. The wide rim is painted before the fill, which covers its inner half and leaves only an
 * outer glow.
 */
#include "ui/Painters.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

namespace lu
{

namespace
{
    // Room added to the measured text width, 7 px on each side.
    constexpr float pillPadding = 14.0f;

    // The pill's text: 12.5 bold, or 11 bold when that does not fit the area.
    juce::Font fitPillFont (const juce::String& text, float maxWidth, float& pillWidth)
    {
        auto font = makeFont (12.5f, true);
        pillWidth = measureTextWidth (font, text) + pillPadding;

        // There is only one fallback size. If the 11 font still does not fit, drawTextPill clamps
        // the pill to maxWidth.
        if (pillWidth > maxWidth)
        {
            font = makeFont (11.0f, true);
            pillWidth = measureTextWidth (font, text) + pillPadding;
        }

        return font;
    }
} // namespace

void drawTextPill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, juce::Colour colour)
{
    const auto maxWidth = area.getWidth() - 6.0f;
    float textWidth = 0.0f;
    const auto font = fitPillFont (text, maxWidth, textWidth);
    const auto accent = remapToCurrentSkin (colour);

    // Width is the padded text width, limited to maxWidth and to at least 0. Height is the area's
    // height minus 6, but at least 8. For example, an 80 x 24 area with text measuring 40 gives a
    // 54 x 18 pill.
    const auto pill = area.withSizeKeepingCentre (juce::jmax (0.0f, juce::jmin (maxWidth, textWidth)),
                                                  juce::jmax (area.getHeight() - 6.0f, 8.0f));

    g.setColour (accent.withAlpha (0.25f));
    g.drawRoundedRectangle (pill.reduced (0.25f), 4.0f, 2.5f);
    g.setColour (Palette::inset.withAlpha (0.92f));
    g.fillRoundedRectangle (pill, 4.0f);
    g.setColour (accent.withAlpha (0.8f));
    g.drawRoundedRectangle (pill, 4.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, pill, juce::Justification::centred, false);
}

} // namespace lu
