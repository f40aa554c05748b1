#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lu
{

/** The process-wide JetBrains Mono typefaces, made from the embedded fonts on first use and
    kept until exit; empty when the font is not embedded. */
const juce::Typeface::Ptr& getBoldTypeface();
const juce::Typeface::Ptr& getMediumTypeface();

/** A font of the given height in JetBrains Mono Bold or Medium; JUCE's default sans-serif
    font of that height and weight when the typeface is missing. */
juce::Font makeFont (float height, bool bold);

/** The same, built on a given typeface (which may be empty). */
juce::Font makeFontOn (const juce::Typeface::Ptr& typeface, float height, bool bold);

/** The advance width of a single line of text, whitespace included. */
float measureTextWidth (const juce::Font& font, const juce::String& text);

} // namespace lu
