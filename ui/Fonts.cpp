/*
 * Turns two lazily loaded embedded typefaces into fonts of any height, falling back to JUCE's
 * default sans-serif font when a typeface is missing, and measures text by laying it out as
 * glyphs.
 */
#include "ui/Fonts.h"

#include "ui/Resources.h"

namespace lu
{

const juce::Typeface::Ptr& getBoldTypeface()
{
    static const juce::Typeface::Ptr bold = loadTypeface ("JetBrainsMonoBold_ttf");
    return bold;
}

const juce::Typeface::Ptr& getMediumTypeface()
{
    static const juce::Typeface::Ptr medium = loadTypeface ("JetBrainsMonoMedium_ttf");
    return medium;
}

// With a typeface, the bold flag is ignored because the typeface already carries its weight; the
// flag only chooses the weight of the fallback font.
juce::Font makeFontOn (const juce::Typeface::Ptr& typeface, float height, bool bold)
{
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);

    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height,
                       bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font makeFont (float height, bool bold)
{
    return makeFontOn (bold ? getBoldTypeface() : getMediumTypeface(), height, bold);
}

float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

} // namespace lu
