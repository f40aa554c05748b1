// The texts of the scope's on-screen display.
#include "editor/ScopeOsdText.h"
#include "processor/engine/ScopeData.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
// One transport position (ppq, bar start and bar length in quarter notes, the metre's denominator
// and the tempo) and the clock text expected for it.
struct ClockCase
{
    double ppq, barStart, barLength;
    int denominator;
    double bpm;
    const char* expected;
};

class Clock : public ::testing::TestWithParam<ClockCase>
{
};

struct ChannelCase
{
    float source, detMode, duckOn, ringOn;
    const char* expected;
};

class ChannelLine : public ::testing::TestWithParam<ChannelCase>
{
};

struct GainReductionCase
{
    float gainReductionDb;
    double shiftMs;
    const char* expected;
};

class GainReductionLine : public ::testing::TestWithParam<GainReductionCase>
{
};

// Builds the expected string from UTF-8 bytes, so that the symbols in the status texts are read as
// UTF-8 rather than as single plain characters.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

TEST_P (Clock, ShowsBarBeatSixteenthAndSongTime)
{
    const auto& c = GetParam();
    auto scope = std::make_unique<ScopeData>();
    scope->ppqPosition = c.ppq;
    scope->barStartPpq = c.barStart;
    scope->barLengthQuarters = c.barLength;
    scope->timeSigDenominator = c.denominator;
    scope->bpm = c.bpm;

    // Worked case 1: ppq 9.5 with bars of 4 quarters starting at 8 is bar 3; 1.5 quarters into the
    // bar is beat 2 and a sixteenth past it, so the sixteenth is 3; 9.5 quarters at 120 bpm is
    // 4.75 s, shown truncated as 0:00:04.
    EXPECT_EQ (scopeOsd::clockText (*scope), juce::String (c.expected));
}

// In 6/8 a beat is an eighth, so 1.75 quarters into the bar is 3.5 eighths, which gives 2.4.2;
// with denominator 1 a beat is a whole note, so 2 quarters in is sixteenth 9 of beat 1; before the
// first bar the bar reads 0 and the song time stays at 0; a huge position at zero tempo must still
// give finite text, with the beat and the seconds stopping at 2147483647.
INSTANTIATE_TEST_SUITE_P (Positions, Clock,
                          ::testing::Values (ClockCase{ 9.5, 8.0, 4.0, 4, 120.0, "3.2.3   SP  0:00:04" },
                                             ClockCase{ 7450.0, 7448.0, 4.0, 4, 120.0, "1863.3.1   SP  1:02:05" },
                                             ClockCase{ 0.0, 0.0, 4.0, 4, 120.0, "1.1.1   SP  0:00:00" },
                                             ClockCase{ 4.75, 3.0, 3.0, 8, 90.0, "2.4.2   SP  0:00:03" },   // 6/8: beats of an eighth
                                             ClockCase{ 2.0, 0.0, 4.0, 1, 60.0, "1.1.9   SP  0:00:02" },    // denominator 1
                                             ClockCase{ -1.0, -4.0, 4.0, 4, 120.0, "0.4.1   SP  0:00:00" }, // pre-roll
                                             ClockCase{ 1.0e300, 0.0, 4.0, 4, 0.0, "1.2147483647.1   SP  596523:14:07" }));

TEST (ScopeOsdText, StatusFollowsBypassThenTheTransport)
{
    // A first value of 1 gives PAUSE whatever the second argument is; only at 0 does the flag
    // choose between PLAY and STOP.
    EXPECT_EQ (scopeOsd::statusText ({ 1.0f }, true), utf8 ("\xe2\x9d\x9a\xe2\x9d\x9a PAUSE"));
    EXPECT_EQ (scopeOsd::statusText ({ 1.0f }, false), utf8 ("\xe2\x9d\x9a\xe2\x9d\x9a PAUSE"));
    EXPECT_EQ (scopeOsd::statusText ({ 0.0f }, true), utf8 ("PLAY \xe2\x96\xb6"));
    EXPECT_EQ (scopeOsd::statusText ({ 0.0f }, false), utf8 ("STOP \xe2\x96\xa0"));
}

TEST_P (ChannelLine, NamesModulesSourceAndDetection)
{
    const auto& c = GetParam();
    // The first field of the settings stays 0 here; the source, the detection mode and the two
    // module switches follow it in that order.
    EXPECT_EQ (scopeOsd::channelText ({ 0.0f, c.source, c.detMode, c.duckOn, c.ringOn }), juce::String (c.expected));
}

// Source 2 names TEMPO and shows no detection word, while the other sources add TRANSIENT or
// SUSTAINED; both modules give DUCK+RING, and neither gives THRU.
INSTANTIATE_TEST_SUITE_P (Settings, ChannelLine,
                          ::testing::Values (ChannelCase{ 2.0f, 0.0f, 1.0f, 0.0f, "CH-A  DUCK  TEMPO" },
                                             ChannelCase{ 0.0f, 0.0f, 1.0f, 1.0f, "CH-A  DUCK+RING  SIDECHAIN  TRANSIENT" },
                                             ChannelCase{ 1.0f, 1.0f, 0.0f, 1.0f, "CH-A  RING  MIDI  SUSTAINED" },
                                             ChannelCase{ 3.0f, 0.0f, 0.0f, 0.0f, "CH-A  THRU  SC + MIDI  TRANSIENT" }));

TEST_P (GainReductionLine, ShowsReductionAndShift)
{
    const auto& c = GetParam();
    EXPECT_EQ (scopeOsd::gainReductionText (c.gainReductionDb, c.shiftMs), juce::String (c.expected));
}

// The reduction is rounded to one decimal, so -0.04 reads 0.0 and not -0.0; the shift is named
// only above half a millisecond, rounded to whole milliseconds, so 12.6 reads 13 ms while 0.4 and
// 0.5 stay hidden.
INSTANTIATE_TEST_SUITE_P (Values, GainReductionLine,
                          ::testing::Values (GainReductionCase{ -0.04f, 0.0, "GR 0.0 dB   1 BAR   DRAG: SHIFT   DBL-CLICK: BEAT 1" },
                                             GainReductionCase{ -3.24f, 0.4, "GR -3.2 dB   1 BAR   DRAG: SHIFT   DBL-CLICK: BEAT 1" },
                                             GainReductionCase{ -3.24f, 12.6, "GR -3.2 dB   1 BAR  SHIFT 13 ms   DRAG: SHIFT   DBL-CLICK: BEAT 1" },
                                             GainReductionCase{ -80.0f, 0.5, "GR -80.0 dB   1 BAR   DRAG: SHIFT   DBL-CLICK: BEAT 1" }));

TEST (ScopeOsdText, TheSidechainLegendNamesItsEnlargement)
{
    // Factors of 1.0 and 1.05 leave the name bare; 0.95/0.9 (about 1.056) already reads x1.1, and
    // every factor that is shown keeps one decimal, as x8.0 does.
    EXPECT_EQ (scopeOsd::sidechainLegendName (1.0f), "SIDECHAIN");
    EXPECT_EQ (scopeOsd::sidechainLegendName (1.05f), "SIDECHAIN");
    EXPECT_EQ (scopeOsd::sidechainLegendName (0.95f / 0.9f), "SIDECHAIN x1.1");
    EXPECT_EQ (scopeOsd::sidechainLegendName (3.8f), "SIDECHAIN x3.8");
    EXPECT_EQ (scopeOsd::sidechainLegendName (8.0f), "SIDECHAIN x8.0");
}
