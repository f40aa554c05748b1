/*
 * Paints popup menus and combo boxes. A menu gets a panel fill with an accent border. Menu items
 * are separators, highlighted rows, or text behind a tick prefix. The combo box face is built from
 * stacked rounded rectangles: an edge, a shadow, a radial face, a top inner shadow and a sheen,
 * with a down arrow. positionComboBoxText keeps the label clear of that arrow.
 */
#include "ui/LucellLookAndFeel.h"

#include "ui/Palette.h"

namespace lu
{

void LucellLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (Palette::panel);
    g.setColour (Palette::duck.withAlpha (0.5f));
    g.drawRect (0, 0, width, height, 1);
}

void LucellLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool,
                                           const juce::String& text, const juce::String&, const juce::Drawable*,
                                           const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (Palette::grid);
        // A 1 px line across the middle of the row, inset 6 px on each side; jmax keeps it from
        // going negative on narrow menus.
        g.fillRect (area.getX() + 6, area.getY() + area.getHeight() / 2 - 1, juce::jmax (0, area.getWidth() - 12), 1);
        return;
    }

    // Inactive items are never highlighted, even under the mouse.
    if (isActive && isHighlighted)
    {
        g.setColour (Palette::bands.withAlpha (0.3f));
        g.fillRect (area);
    }

    g.setFont (getPopupMenuFont());

    // Both prefixes are two characters wide, so ticked and unticked texts stay aligned.
    if (isTicked)
        g.setColour (Palette::duck);
    else
        g.setColour (Palette::text.withAlpha (isActive ? 0.9f : 0.4f));

    // The text is inset 8 px on each side, and the final true lets it end in an ellipsis when it
    // does not fit.
    g.drawText ((isTicked ? "> " : "  ") + text,
                juce::Rectangle<int> (area.getX() + 8, area.getY(), juce::jmax (0, area.getWidth() - 16), area.getHeight()),
                juce::Justification::centredLeft, true);
}

void LucellLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    // The face leaves a 2 px margin on each side, and the inner face is another 4 px smaller. Both
    // are clamped at 0 for tiny boxes.
    const auto w = (float) juce::jmax (0, width - 4);
    const auto h = (float) juce::jmax (0, height - 4);
    const auto innerW = juce::jmax (0.0f, w - 4.0f);
    const auto innerH = juce::jmax (0.0f, h - 4.0f);

    // A faint white layer sits 0.5 px right and 1 px down of the black layer drawn over it, so
    // only a thin light edge shows at the right and bottom.
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.fillRoundedRectangle (2.5f, 3.0f, w, h, 4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (2.0f, 2.0f, w, h, 4.0f);

    const auto face = box.isEnabled() ? FixedColours::comboFace : FixedColours::comboFace.darker (0.35f);
    // A radial gradient: brighter at the inner centre, darker toward the corner.
    g.setGradientFill (juce::ColourGradient (face.brighter (0.06f), 4.0f + innerW / 2.0f, 4.0f + innerH / 2.0f,
                                             face.darker (0.08f), 4.0f, 4.0f, true));
    g.fillRoundedRectangle (4.0f, 4.0f, innerW, innerH, 3.0f);

    // A 5 px inner shadow under the top edge that fades to clear.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), 0.0f, 4.0f,
                                             juce::Colours::transparentBlack, 0.0f, 9.0f, false));
    g.fillRoundedRectangle (4.0f, 4.0f, innerW, 5.0f, 3.0f);

    // A sheen over the upper 45% of the inner face.
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRoundedRectangle (4.0f, 4.0f, innerW, juce::jmax (0.0f, 0.45f * innerH), 3.0f);

    const auto arrowX = w - 10.0f;
    const auto arrowY = h / 2.0f + 2.0f;
    juce::Path arrow;
    // A downward triangle, 9 px wide and 5.5 px tall, centred 10 px inside the right edge and 2 px
    // below the middle.
    arrow.addTriangle (arrowX - 4.5f, arrowY - 2.5f, arrowX + 4.5f, arrowY - 2.5f, arrowX, arrowY + 3.0f);
    g.setColour (FixedColours::comboText.withAlpha (box.isEnabled() ? 0.9f : 0.5f));
    g.fillPath (arrow);
}

void LucellLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label starts 6 px from the left and stops 26 px short of the right, so its text never
    // runs under the arrow.
    label.setBounds (6, 1, juce::jmax (0, box.getWidth() - 26), juce::jmax (0, box.getHeight() - 2));
    label.setFont (getComboBoxFont (box));
}

} // namespace lu
