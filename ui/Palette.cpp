#include "ui/Palette.h"

namespace lu
{

namespace
{
    juce::Colour skinZero (int slot) { return juce::Colour (skinTable[0][(size_t) slot]); }
}

// All in one translation unit, in slot order, so they hold skin 0 before anything paints.
juce::Colour Palette::base       = skinZero (0);
juce::Colour Palette::panel      = skinZero (1);
juce::Colour Palette::grid       = skinZero (2);
juce::Colour Palette::inset      = skinZero (3);
juce::Colour Palette::screen     = skinZero (4);
juce::Colour Palette::background = skinZero (5);
juce::Colour Palette::text       = skinZero (6);
juce::Colour Palette::textDim    = skinZero (7);
juce::Colour Palette::screenText = skinZero (8);
juce::Colour Palette::duck       = skinZero (9);
juce::Colour Palette::bands      = skinZero (10);
juce::Colour Palette::trigger    = skinZero (11);
juce::Colour Palette::output     = skinZero (12);
juce::Colour Palette::bypass     = skinZero (13);
juce::Colour Palette::ring       = skinZero (14);
juce::Colour Palette::time       = skinZero (15);

juce::Colour& Palette::slot (int index)
{
    static juce::Colour* const slots[numSlots] { &base, &panel, &grid, &inset, &screen, &background,
                                                  &text, &textDim, &screenText, &duck, &bands,
                                                  &trigger, &output, &bypass, &ring, &time };
    jassert (index >= 0 && index < numSlots);
    return *slots[juce::jlimit (0, numSlots - 1, index)];
}

const juce::Colour FixedColours::panel       { 0xff121618 };
const juce::Colour FixedColours::panelAlt    { 0xff181d20 };
const juce::Colour FixedColours::headerStrip { 0xff07090a };
const juce::Colour FixedColours::buttonFace  { 0xff2c3337 };
const juce::Colour FixedColours::outline     { 0xff000000 };
const juce::Colour FixedColours::brightText  { 0xffeef1f5 };
const juce::Colour FixedColours::buttonOn    { 0xff3a5bff };
const juce::Colour FixedColours::comboFace   { 0xff9fae9c };
const juce::Colour FixedColours::comboText   { 0xff1c2619 };

} // namespace lu
