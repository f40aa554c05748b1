#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lu
{

/** The editor's background: the embedded picture stretched over the area, or, without it, the
    vector board (circuit cards, traces, central field, rim and four screws) from a fixed seed,
    so that every call with the same size gives the same picture. Sizes below 2 become 1. */
juce::Image renderBackground (int width, int height);

/** A dark raised panel in the normal or the alternate face colour. */
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, bool alternate, float cornerSize);

/** A raised panel: drop shadows, a vertical gradient of the base colour, a bevel and an outline. */
void drawPanelBody (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float cornerSize);

/** The title strip at the top of a panel, its title in capitals and a lit lamp after it. */
void drawSectionHeader (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                        juce::Colour accent);

/** A round indicator lamp of the given size centred on centre, lit by level (0 to 1). */
void drawLamp (juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour colour, float level);

/** The lamp picture tinted in a colour, cached per RGB and state; a null image when the lamp
    artwork is not embedded. */
const juce::Image& getLampImage (juce::Colour colour, bool on);

/** Tints the glass of a lamp picture (everything within 74 % of its half width) in a colour,
    keeping the rim; the brightest parts of the glass go toward white. */
juce::Image tintLampPicture (const juce::Image& source, juce::Colour colour, bool on);

/** A small dark value tag with a coloured rim, centred in the area. */
void drawTextPill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                   juce::Colour colour);

/** The maker's logo in the ducking accent, centred in the area. */
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area);

} // namespace lu
