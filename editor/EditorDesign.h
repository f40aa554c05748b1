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
