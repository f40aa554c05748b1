#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Tells the editor that the curves changed behind its back (a state restore or a MIDI curve
    transfer): it listens for "curvesVersion" in the "UI" child and redraws its curve views.
    Message thread. The host is not notified. */
inline void bumpCurvesVersion (juce::ValueTree state)
{
    static const juce::Identifier uiType{ "UI" };
    static const juce::Identifier curvesVersion{ "curvesVersion" };

    auto ui = state.getOrCreateChildWithName (uiType, nullptr);
    ui.setProperty (curvesVersion, (int) ui.getProperty (curvesVersion, 0) + 1, nullptr);
}
