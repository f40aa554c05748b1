#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cmath>

/** The editor's keys in the "UI" child of the plug-in state, and how a stored value is read
    back: every value is corrected into range, so a state from an older or damaged session
    always opens a usable editor. */
namespace EditorUiKeys
{
inline const juce::Identifier uiType{ "UI" };
inline const juce::Identifier module{ "module" };
inline const juce::Identifier page{ "page" };
inline const juce::Identifier band{ "band" };
inline const juce::Identifier slot{ "slot" };
inline const juce::Identifier linkBands{ "linkBands" };
inline const juce::Identifier uiScale{ "uiScale" };
inline const juce::Identifier curvesVersion{ "curvesVersion" };

constexpr double minScale = 0.6;
constexpr double maxScale = 1.75;

/** 0 (ring) or 1 (ducking): any value above 0 is the ducking module. */
inline int toModule (int stored)
{
    return stored > 0 ? 1 : 0;
}

/** 0 (slot A) or 1 (slot B). */
inline int toSlot (int stored)
{
    return stored > 0 ? 1 : 0;
}

inline int toPage (int stored)
{
    return std::clamp (stored, 0, 2);
}

/** With multiband on the full band (0) is not offered and MID (2) stands in for it; with
    multiband off only the full band exists. */
inline int toBand (int stored, bool multiband)
{
    const auto clamped = std::clamp (stored, 0, 3);

    if (!multiband)
        return 0;

    return clamped == 0 ? 2 : clamped;
}

/** A scale outside the window limits is clamped; one that is not a finite number (a damaged
    state) counts as the design size. */
inline double toScale (double stored)
{
    if (!std::isfinite (stored))
        return 1.0;

    return std::clamp (stored, minScale, maxScale);
}
} // namespace EditorUiKeys
