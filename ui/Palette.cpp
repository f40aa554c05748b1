/*
 * Returns the Palette colour for a slot index, in the order of the skin table's columns.
 */
#include "ui/Palette.h"

namespace lu
{

juce::Colour& Palette::slot (int index)
{
    static juce::Colour* const slots[numSlots] { &base, &panel, &grid, &inset, &screen, &background,
                                                  &text, &textDim, &screenText, &duck, &bands,
                                                  &trigger, &output, &bypass, &ring, &time };
    jassert (index >= 0 && index < numSlots);
    // The index is clamped after the debug assert: -1 yields base and 16 yields time.
    return *slots[juce::jlimit (0, numSlots - 1, index)];
}

} // namespace lu
