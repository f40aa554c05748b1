// The scope's on-screen display: status and tape clock at the top, the trigger settings and the
// gain reduction at the bottom, the lane legend at the top centre.
#include "editor/VhsScreen.h"

#include "editor/ScopeOsdText.h"
#include "processor/QuorpSidechainProcessor.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
// Both text lines and the legend measure their horizontal inset from the inner area's edge by this
// amount.
constexpr float textInset = 14.0f;
constexpr float topLineOffset = 10.0f;
// The clock is right-justified in a line this much shorter than the full line, which leaves room
// for the recording dot at the right end.
constexpr float clockGapForDot = 22.0f;
constexpr float recordingDotSize = 11.0f;
// The dot is lit while the fractional part of time is below this value, so it blinks on for 55% of
// each unit.
constexpr float recordingDotOnSeconds = 0.55f;
// Each legend entry advances by its name's width plus this gap: 14 from the swatch to the name,
// then 16 of space after the name.
constexpr float legendSwatchGap = 14.0f + 16.0f;
} // namespace

void VhsScreen::drawOnScreenDisplay (juce::Graphics& g, juce::Rectangle<float> inner)
{
    const float x0 = inner.getX(), y0 = inner.getY();
    // Clamped at zero so that a very narrow screen yields empty rectangles rather than negative
    // widths.
    const float lineWidth = juce::jmax (inner.getWidth() - 2.0f * textInset, 0.0f);
    // The bottom line's lower edge sits 10 below the inner bottom. For example, a height of 200
    // gives freeHeight 180 and a line from y0+172 to y0+190.
    const float freeHeight = juce::jmax (inner.getHeight() - 20.0f, 0.0f);
    const float bottomLineHeight = juce::jmin (freeHeight, 18.0f);

    // The settings are loaded once per frame, so the status text and the channel text describe the
    // same values.
    const scopeOsd::ShownSettings settings{ rawValues.bypass.load(), rawValues.source.load(), rawValues.detMode.load(),
                                            rawValues.duckOn.load(), rawValues.ringOn.load() };
    const auto& data = scope();
    // Loaded once, so the status text and the blinking dot agree.
    const bool playing = data.isPlaying.load();

    const juce::Rectangle<float> topLine{ x0 + textInset, y0 + topLineOffset, lineWidth, 20.0f };
    drawStatusText (g, scopeOsd::statusText (settings, playing), topLine);
    drawOsdText (g, scopeOsd::clockText (data), topLine.withWidth (juce::jmax (lineWidth - clockGapForDot, 0.0f)),
                 juce::Colours::white, 17.0f, juce::Justification::topRight);

    if (playing && std::fmod (time, 1.0f) < recordingDotOnSeconds)
    {
        g.setColour (juce::Colour (0xffff2a2a));
        // The dot starts 12 in from the line's right end and is 11 wide, so it ends 1 inside it.
        g.fillEllipse (x0 + textInset + lineWidth - 12.0f, y0 + 14.0f, recordingDotSize, recordingDotSize);
    }

    const juce::Rectangle<float> bottomLine{ x0 + textInset, y0 + topLineOffset + freeHeight - bottomLineHeight, lineWidth,
                                             bottomLineHeight };
    drawOsdText (g, scopeOsd::channelText (settings), bottomLine, lu::Palette::screenText, 13.0f,
                 juce::Justification::bottomLeft);
    // This shares the bottom line's rectangle with the channel text, one justified bottom-left and
    // the other bottom-right.
    drawOsdText (g, scopeOsd::gainReductionText (data.gainReductionDb.load(), shiftMs), bottomLine,
                 juce::Colours::white.withAlpha (0.7f), 12.0f, juce::Justification::bottomRight);

    // The legend is drawn last, over the middle of the top line.
    drawLegend (g, inner);
}

// A small glowing square and the name of each lane that is drawn, centred as a group.
void VhsScreen::drawLegend (juce::Graphics& g, juce::Rectangle<float> inner)
{
    std::vector<LegendEntry> entries;
    // The sidechain and output entries are always present; gain and ring are added only while
    // their switches are on, so there are at most four entries.
    entries.push_back ({ scopeOsd::sidechainLegendName (sidechainScale), lu::Palette::output });
    entries.push_back ({ "OUTPUT", juce::Colour (0xffb7c0ff) });

    if (isOn (rawValues.duckOn))
        entries.push_back ({ "GAIN", lu::Palette::duck });

    if (isOn (rawValues.ringOn))
        entries.push_back ({ "RING", lu::Palette::time });

    const auto font = lu::makeFont (12.0f, true);
    // Room for four widths, the most entries the code above can add.
    float widths[4]{};
    float total = 0.0f;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        widths[i] = lu::measureTextWidth (font, entries[i].name);
        // The total includes the trailing gap after the last name. For example, widths of 40 and
        // 50 give 150, so the group starts 75 left of the centre.
        total += widths[i] + legendSwatchGap;
    }

    float x = inner.getWidth() / 2.0f + inner.getX() - total / 2.0f;
    const float y = inner.getY() + 12.0f;
    g.setFont (font);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        // A 14-square glow at quarter alpha, with a solid 8-square centred inside it.
        g.setColour (entry.colour.withAlpha (0.25f));
        g.fillRoundedRectangle (x - 2.0f, y - 2.0f, 14.0f, 14.0f, 3.0f);
        g.setColour (entry.colour);
        g.fillRoundedRectangle (x + 1.0f, y + 1.0f, 8.0f, 8.0f, 2.0f);

        // A shadow offset by one pixel right and down, then the name in a brightened colour.
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        // The box is 2 wider than the measured name so that the ellipsis option does not shorten a
        // name that just fits.
        g.drawText (entry.name, juce::Rectangle<float> (x + 15.0f, y - 2.0f, widths[i] + 2.0f, 14.0f),
                    juce::Justification::centredLeft, true);
        g.setColour (entry.colour.brighter (0.3f));
        g.drawText (entry.name, juce::Rectangle<float> (x + 14.0f, y - 3.0f, widths[i] + 2.0f, 14.0f),
                    juce::Justification::centredLeft, true);

        x += widths[i] + legendSwatchGap;
    }
}

// The embedded font has no heavy vertical bar (U+275A) of the PAUSE status, and the framework
// has no fallback font to find one in, so it would draw two empty boxes: the bars are drawn as
// shapes in the places of their characters instead.
void VhsScreen::drawStatusText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    constexpr juce::juce_wchar heavyBar = 0x275A;
    constexpr float height = 17.0f;
    const auto justification = juce::Justification::topLeft;
    const auto font = lu::makeFont (height, true);

    // Text without the bar, or a font that has the glyph, is drawn directly.
    if (!text.containsChar (heavyBar) || fontHasGlyph (font, heavyBar))
    {
        drawOsdText (g, text, area, juce::Colours::white, height, justification);
        return;
    }

    // Spaces hold the bars' places so the line lays out with gaps where the bars go.
    const auto withSpaces = text.replaceCharacter (heavyBar, ' ');
    drawOsdText (g, withSpaces, area, juce::Colours::white, height, justification);

    // The places of the characters, as the text drawing lays them out.
    juce::GlyphArrangement glyphs;
    // This uses the same font, width and top-left justification as the text just drawn, so glyph i
    // sits where the space that replaced bar i was drawn.
    glyphs.addCurtailedLineOfText (font, withSpaces, 0.0f, 0.0f, area.getWidth(), false);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification);

    // Replacing one character keeps the length, so text index i matches glyph i; the bound covers
    // a line curtailed to fewer glyphs.
    for (int i = 0; i < juce::jmin (text.length(), glyphs.getNumGlyphs()); ++i)
    {
        if (text[i] != heavyBar)
            continue;

        const auto& glyph = glyphs.getGlyph (i);
        const float barWidth = glyph.getRight() - glyph.getLeft();
        // The middle 40% of the space's width, rising from the baseline to 72% of the ascent. For
        // example, a 5-wide space gives a bar 2 wide starting 1.5 in.
        const juce::Rectangle<float> bar{ glyph.getLeft() + 0.3f * barWidth, glyph.getBaselineY() - 0.72f * font.getAscent(),
                                          0.4f * barWidth, 0.72f * font.getAscent() };
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        // The same 2-pixel, 0.7-alpha shadow that drawOsdText gives the text.
        g.fillRect (bar.translated (2.0f, 2.0f));
        g.setColour (juce::Colours::white);
        g.fillRect (bar);
    }
}

// A font draws the characters it does not have with one stand-in outline; a character that no
// font has (the last code point) shows it.
bool VhsScreen::fontHasGlyph (const juce::Font& font, juce::juce_wchar character)
{
    // Returns the outline of the glyph the font maps c to, or an empty path when there is no
    // typeface or no glyph.
    const auto outlineOf = [&font] (juce::juce_wchar c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        juce::Path outline;

        if (auto* typeface = font.getTypefacePtr().get(); typeface != nullptr && !glyphs.isEmpty())
            typeface->getOutlineForGlyph (glyphs.getFirst(), outline);

        return outline;
    };

    const auto outline = outlineOf (character), standIn = outlineOf (0x10ffff);
    return !outline.isEmpty() && !(outline.getBounds() == standIn.getBounds() && outline.toString() == standIn.toString());
}

void VhsScreen::drawOsdText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
                             float height, juce::Justification justification)
{
    // Every label gets a shadow offset 2 right and down at 0.7 alpha, then the text in its colour,
    // without ellipsis.
    g.setFont (lu::makeFont (height, true));
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawText (text, area.translated (2.0f, 2.0f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}
