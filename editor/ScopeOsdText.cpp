/*
 * Builds the scope's on-screen text lines from the shown settings and the host transport data in
 * ScopeData: the play state, a bar.beat.sixteenth clock with elapsed time, the channel's mode and
 * trigger line, the gain-reduction readout and the sidechain legend name. Switches arrive as raw
 * floats and count as on above 0.5. Choice indices pass through toDisplayInt before they index
 * their lists, and a JUCE StringArray gives an empty string for an index out of range.
 */
#include "editor/ScopeOsdText.h"

#include "processor/ChoiceLists.h"
#include "processor/engine/ScopeData.h"

#include <cmath>
#include <limits>

namespace scopeOsd
{

namespace
{
// For this trigger source index, channelText leaves out the detection mode.
constexpr int tempoSourceIndex = 2;

bool isOn (float rawValue)
{
    return rawValue > 0.5f;
}

// A whole number for the display. A host's position can be anything, and converting a
// double outside int's range (or NaN) to int is undefined, so those end at the limits.
int toDisplayInt (double value)
{
    // NaN is the only value unequal to itself, so NaN shows as 0.
    if (!(value == value))
        return 0;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                               (double) std::numeric_limits<int>::max(), value);
}

juce::String choiceInCapitals (const juce::StringArray& choices, float rawValue)
{
    return choices[toDisplayInt (rawValue)].toUpperCase();
}

juce::String modeText (const ShownSettings& settings)
{
    const bool duck = isOn (settings.duckOn), ring = isOn (settings.ringOn);

    if (duck && ring)
        return "DUCK+RING";
    if (ring)
        return "RING";
    if (duck)
        return "DUCK";
    return "THRU";
}
} // namespace

juce::String statusText (const ShownSettings& settings, bool isPlaying)
{
    if (isOn (settings.bypass))
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x9d\x9a\xe2\x9d\x9a PAUSE"));

    return isPlaying ? juce::String (juce::CharPointer_UTF8 ("PLAY \xe2\x96\xb6"))
                     : juce::String (juce::CharPointer_UTF8 ("STOP \xe2\x96\xa0"));
}

juce::String clockText (const ScopeData& scope)
{
    const double position = scope.ppqPosition.load();
    const double barStart = scope.barStartPpq.load();
    const double inBar = juce::jmax (position - barStart, 0.0);
    const int denominator = scope.timeSigDenominator.load();
    // Beat length in quarters: a denominator of 8 gives 0.5, and any denominator below 2 is
    // treated as 1, which gives 4.
    const double beatLength = 4.0 / (denominator < 2 ? 1 : denominator);

    // Bar number, with the bar length floored at 0.25 quarters: barStart 8 with bars of 4 gives
    // floor(2 + ε) + 1 = 3. The ε keeps a barStart a hair under an exact multiple from losing a
    // bar.
    const int bar = toDisplayInt (std::floor (barStart / juce::jmax (scope.barLengthQuarters.load(), 0.25) + 0.000001) + 1.0);
    const int beat = toDisplayInt (std::floor (inBar / beatLength) + 1.0);
    // With inBar 1.75 and beatLength 1, beat is 2 and sixteenth is floor(0.75 × 4) + 1 = 4.
    const int sixteenth = toDisplayInt (std::floor (std::fmod (inBar, beatLength) * 4.0) + 1.0);
    // Tempo is floored at 1 bpm and negative times show as 0; 3725 seconds prints as 1:02:05.
    const int seconds = juce::jmax (toDisplayInt (position * 60.0 / juce::jmax (scope.bpm.load(), 1.0)), 0);

    return juce::String::formatted ("%d.%d.%d   SP  %d:%02d:%02d", bar, beat, sixteenth,
                                    seconds / 3600, seconds / 60 % 60, seconds % 60);
}

juce::String channelText (const ShownSettings& settings)
{
    const int source = toDisplayInt (settings.source);
    const auto detection = source == tempoSourceIndex
                               ? juce::String()
                               : "  " + choiceInCapitals (getDetectionModeChoices(), settings.detMode);

    return "CH-A  " + modeText (settings) + "  " + choiceInCapitals (getTriggerSourceChoices(), settings.source)
           + detection;
}

juce::String gainReductionText (float gainReductionDb, double shiftMs)
{
    // Any reduction above -0.05 dB shows as "0.0".
    const auto value = gainReductionDb > -0.05f ? juce::String ("0.0") : juce::String (gainReductionDb, 1);
    // The shift appears only above 0.5 ms, rounded to whole milliseconds.
    const auto shift = shiftMs <= 0.5 ? juce::String() : "  SHIFT " + juce::String (juce::roundToInt (shiftMs)) + " ms";

    return "GR " + value + " dB   1 BAR" + shift + "   DRAG: SHIFT   DBL-CLICK: BEAT 1";
}

juce::String sidechainLegendName (float sidechainScale)
{
    // The scale is named only above 1.05, with one decimal.
    if (sidechainScale > 1.05f)
        return "SIDECHAIN x" + juce::String (sidechainScale, 1);

    return "SIDECHAIN";
}

} // namespace scopeOsd
