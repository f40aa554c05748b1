#pragma once

#include <juce_core/juce_core.h>

struct ScopeData;

/** The texts of the scope's on-screen display, built from the scope data and the raw values of
    the parameters it shows. */
namespace scopeOsd
{

/** The settings the display shows, as raw parameter values. */
struct ShownSettings
{
    float bypass = 0.0f;
    float source = 0.0f;
    float detMode = 0.0f;
    float duckOn = 1.0f;
    float ringOn = 0.0f;
};

/** "❚❚ PAUSE" while bypassed, else "PLAY ▶" or "STOP ■" after the host transport. */
juce::String statusText (const ShownSettings& settings, bool isPlaying);

/** Bar, beat and sixteenth of the host position, then the song time as a tape clock:
    "3.2.3   SP  0:00:04". */
juce::String clockText (const ScopeData& scope);

/** "CH-A  DUCK  SIDECHAIN  TRANSIENT": the modules that run, the trigger source and, unless
    the tempo grid triggers, the detection mode. */
juce::String channelText (const ShownSettings& settings);

/** "GR -3.2 dB   1 BAR  SHIFT 13 ms   DRAG: SHIFT   DBL-CLICK: BEAT 1"; the SHIFT part only for a
    shift above half a millisecond. */
juce::String gainReductionText (float gainReductionDb, double shiftMs);

/** The sidechain lane's legend name: "SIDECHAIN", with " x2.5" when it is drawn enlarged. */
juce::String sidechainLegendName (float sidechainScale);

} // namespace scopeOsd
