#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lu
{

/** The process-wide skin index; 0 until setSkin changes it. */
int getSkin();

/** Makes a skin current and loads its row into the Palette. An index that names no row of the
    skin table is ignored, so a stray "qpSkin" value can never read outside the table. */
void setSkin (int index);

/** Re-applies the skin that the component's top-level component carries in its "qpSkin"
    property; does nothing when the property is absent or already current. */
void syncSkinFromProperty (juce::Component& component);

/** The current skin's colour of the slot whose RGB the colour has, with the colour's own
    alpha; a colour of no slot comes back unchanged. */
juce::Colour remapToCurrentSkin (juce::Colour colour);

} // namespace lu
