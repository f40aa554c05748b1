#pragma once

#include "ui/Palette.h"

#include <juce_graphics/juce_graphics.h>

/** The editor's fixed numbers: the design canvas, the window limits and its timings. */
namespace EditorDesign
{
constexpr int canvasWidth = 1240;
constexpr int canvasHeight = 818;
inline const juce::Rectangle<int> canvas{ 0, 0, canvasWidth, canvasHeight };

constexpr int minWidth = 744;
constexpr int minHeight = 491;
constexpr int maxWidth = 2170;
constexpr int maxHeight = 1432;
constexpr double aspectRatio = (double) canvasWidth / (double) canvasHeight;

/** The height limits handed to the framework's constrainer: the whole pixels just outside the
    heights that the aspect gives at the width limits (744 / aspect = 490.8, 2170 / aspect =
    1431.5), not the window heights 491 and 1432 that those round to. With a limit the aspect
    cannot reach, the VST3 wrapper's size check takes the height limit as binding, works out
    the width from it (491 x aspect = 744.3) and rounds that up to 745. With the height limits
    outside, the width limits always bind, and every rounding of a height worked out from them
    (up in that check, to the nearest pixel in the constrainer and the CLAP size fit) gives
    the window sizes 744 x 491 and 2170 x 1432 exactly. */
constexpr int minHeightLimit = (int) (minWidth / aspectRatio);
constexpr int maxHeightLimit = (int) (maxWidth / aspectRatio) + 1;

static_assert (minHeightLimit == minHeight - 1 && maxHeightLimit == maxHeight);

constexpr int tooltipDelayMs = 600;
constexpr int timerHz = 10;
constexpr int resizeSettleMs = 150;
constexpr int snapshotRefreshMs = 600;
constexpr int scopeTimerHz = 30;

/** A snapshot is never rendered wider than 4000 pixels. */
constexpr float minSnapshotScale = 0.25f;
constexpr float maxSnapshotScale = 4000.0f / (float) canvasWidth;

/** A band's colour (the DEPTH knob and the DUCKING page's title): the full band in the ducking
    accent, LOW, MID and HIGH in the bypass, time and trigger accents. Read at call time, so it
    follows the current skin. */
inline juce::Colour bandColour (int band)
{
    switch (band)
    {
        case 1: return lu::Palette::bypass;
        case 2: return lu::Palette::time;
        case 3: return lu::Palette::trigger;
        default: return lu::Palette::duck;
    }
}
} // namespace EditorDesign
