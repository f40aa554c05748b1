#pragma once

#include <juce_core/juce_core.h>

// The item lists shared by the choice parameters and the editor's menus. An item's index is the
// value a parameter stores, so the order of every list is part of saved states and automation.
const juce::StringArray& getTriggerSourceChoices();
const juce::StringArray& getDetectionModeChoices();
const juce::StringArray& getLengthModeChoices();
const juce::StringArray& getNoteDivisionChoices();
const juce::StringArray& getStereoModeChoices();
const juce::StringArray& getBandSoloChoices();
const juce::StringArray& getRingCarrierChoices();
const juce::StringArray& getBandNames();

/** Length of note division 0..17 (plain, dotted, triplet per value) in quarter notes; clamps. */
double noteDivisionToQuarters (int division);
