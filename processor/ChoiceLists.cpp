/*
 * Each list is a function-local static StringArray built on first call and returned by reference,
 * so parameters and menus share one copy. noteDivisionToQuarters turns an index into the
 * note-division list into a length in quarter notes.
 */
#include "processor/ChoiceLists.h"

#include <algorithm>
#include <array>

const juce::StringArray& getTriggerSourceChoices()
{
    static const juce::StringArray list { "Sidechain", "MIDI", "Tempo", "SC + MIDI" };
    return list;
}

const juce::StringArray& getDetectionModeChoices()
{
    static const juce::StringArray list { "Transient", "Sustained" };
    return list;
}

const juce::StringArray& getLengthModeChoices()
{
    // getCurveLengthMs switches on these indices: 0 to 2 are fixed lengths, 3 reads lenMs, and any
    // other value takes the synced length.
    static const juce::StringArray list { "Fine 50ms", "Med 200ms", "Wide 600ms", "Free", "Sync" };
    return list;
}

const juce::StringArray& getNoteDivisionChoices()
{
    static const juce::StringArray list { "1/1",  "1/1.",  "1/1T",  "1/2",  "1/2.",  "1/2T",
                                          "1/4",  "1/4.",  "1/4T",  "1/8",  "1/8.",  "1/8T",
                                          "1/16", "1/16.", "1/16T", "1/32", "1/32.", "1/32T" };
    return list;
}

const juce::StringArray& getStereoModeChoices()
{
    static const juce::StringArray list { "Stereo", "Mid", "Side" };
    return list;
}

const juce::StringArray& getBandSoloChoices()
{
    static const juce::StringArray list { "Off", "Low", "Mid", "High" };
    return list;
}

const juce::StringArray& getRingCarrierChoices()
{
    static const juce::StringArray list { "Sidechain", "SC Rectified" };
    return list;
}

const juce::StringArray& getBandNames()
{
    static const juce::StringArray list { "FULL", "LOW", "MID", "HIGH" };
    return list;
}

double noteDivisionToQuarters (int division)
{
    static constexpr std::array<double, 6> plainLengths { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };

    // Index d picks plain length d / 3 and variant d % 3. Index 7 ("1/4.") gives base 1.0 and case
    // 1, so 1.5 quarters; index 14 ("1/16T") gives base 0.25 and case 2, so about 0.1667. An
    // out-of-range index clamps, so -3 reads as "1/1".
    const auto d = std::clamp (division, 0, 17);
    const auto base = plainLengths[(size_t) (d / 3)];

    switch (d % 3)
    {
        case 1:  return base * 1.5;
        // A triplet lasts two thirds of its plain length.
        case 2:  return (base + base) / 3.0;
        default: return base;
    }
}
