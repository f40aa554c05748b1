#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lu
{

/** The square picture of a knob face at rest, its pointer at twelve o'clock: the embedded
    artwork, or a 320 x 320 vector knob drawn once per process when there is none. */
const juce::Image& getKnobImage();

} // namespace lu
