/*
 * Draws raised panels and section headers. drawPanelBody paints in order two offset drop shadows,
 * a vertical gradient face, a clipped bevel and a thin outline. Each layer covers the previous
 * one, so the face hides the shadows except where they stick out below and to the right. drawPanel
 * only chooses one of two fixed face colours. drawSectionHeader adds a dark title strip with
 * etched edges, the title in capitals and a lamp placed just after the text.
 */
#include "ui/Painters.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace lu
{

namespace
{
    void drawDropShadows (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        g.setColour (juce::Colours::black.withAlpha (0.28f));
        // The two shadows, offset by (2, 3) and (1, 1.5), overlap next to the panel. That band is
        // darker than the outer fringe, which only the farther shadow covers.
        g.fillRoundedRectangle (area.translated (2.0f, 3.0f), corner);
        g.setColour (juce::Colours::black.withAlpha (0.15f));
        g.fillRoundedRectangle (area.translated (1.0f, 1.5f), corner);
    }

    void drawFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float corner)
    {
        // The face goes from 6 % brighter at the top to 6 % darker at the bottom. Both x
        // coordinates are 0 because only vertical change matters.
        g.setGradientFill (juce::ColourGradient (base.brighter (0.06f), 0.0f, area.getY(),
                                                 base.darker (0.06f), 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (area, corner);
    }

    // Two offset outlines clipped to the face leave only a dark lower-right edge and a light
    // upper-left edge: a bevel.
    void drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        // The clip is restored on return, so the bevel's clip does not cut the outline drawn after
        // it.
        juce::Graphics::ScopedSaveState saved (g);

        juce::Path face;
        face.addRoundedRectangle (area, corner);
        g.reduceClipRegion (face);

        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.drawRoundedRectangle (area.translated (-1.0f, -1.0f).reduced (0.5f), corner, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.drawRoundedRectangle (area.translated (1.0f, 1.0f).reduced (0.5f), corner, 1.0f);
    }
} // namespace

void drawPanelBody (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float cornerSize)
{
    drawDropShadows (g, area, cornerSize);
    drawFace (g, area, base, cornerSize);
    drawBevel (g, area, cornerSize);

    g.setColour (FixedColours::outline.withAlpha (0.55f));
    // The outline is inset by half its width so the 1 px stroke stays inside the area.
    g.drawRoundedRectangle (area.reduced (0.5f), cornerSize, 1.0f);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, bool alternate, float cornerSize)
{
    drawPanelBody (g, area, alternate ? FixedColours::panelAlt : FixedColours::panel, cornerSize);
}

void drawSectionHeader (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                        juce::Colour accent)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), right = area.getRight();

    g.setColour (FixedColours::headerStrip);
    // The strip is 22 px tall, 5 px below the top and inset 6 px on each side. jmax keeps its
    // width at 0 when the area is under 12 px wide.
    g.fillRoundedRectangle ({ x + 6.0f, y + 5.0f, juce::jmax (0.0f, w - 12.0f), 22.0f }, 4.0f);

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    // A dark line along the strip's top and a light one along its bottom make it look recessed
    // into the panel.
    g.drawLine (x + 9.0f, y + 5.5f, right - 9.0f, y + 5.5f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawLine (x + 9.0f, y + 27.5f, right - 9.0f, y + 27.5f, 1.0f);

    const auto font = makeFont (14.0f, true);
    const auto text = title.toUpperCase();
    g.setFont (font);
    g.setColour (FixedColours::brightText);
    g.drawText (text, juce::Rectangle<float> { x + 14.0f, y + 5.0f, juce::jmax (0.0f, w - 20.0f), 22.0f },
                juce::Justification::centredLeft, false);

    // The lamp's centre sits 14 px past the end of the title, which starts at x + 14. It is
    // centred vertically on the strip, at 5 + 11 = 16.
    drawLamp (g, { x + 28.0f + measureTextWidth (font, text), y + 16.0f }, 8.0f, accent, 1.0f);
}

} // namespace lu
