#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lu
{

/** The bytes of the embedded resource with exactly this name, or null with size 0.

    The generated table matches names by a 32-bit hash only; this lookup also confirms the
    name, so a different name that happens to share a hash finds nothing. */
const char* findResource (const char* name, int& size);

/** The decoded picture of an embedded resource (served from JUCE's image cache), or a null
    image when the name is absent or its bytes cannot be decoded. */
juce::Image loadImageResource (const char* name);

/** A typeface made from an embedded font file, or an empty pointer when the name is absent. */
juce::Typeface::Ptr loadTypeface (const char* name);

} // namespace lu
