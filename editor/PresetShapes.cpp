/*
 * Holds ten preset curves as fixed point lists and serves them by index: their names for the menu,
 * and sanitised copies of their points for applying. Both getPresetNames and makePresetShape read
 * the same array, built once on first use, so menu position i always gives shape i. Each point is
 * three floats.
 */
#include "editor/PresetShapes.h"

#include "processor/curves/CurveSanitising.h"

#include <array>

namespace
{
struct PresetShape
{
    const char* name;
    Curve points;
};

// A function-local static, so the table is built on first call and shared by both public
// functions.
const std::array<PresetShape, 10>& presetShapes()
{
    static const std::array<PresetShape, 10> shapes{ {
        { "Classic Pump", { { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.6f }, { 1.0f, 1.0f, 0.0f } } },
        { "Hard Cut", { { 0.0f, 0.0f, 0.0f }, { 0.3f, 0.0f, 0.0f }, { 0.36f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        { "Soft Duck", { { 0.0f, 0.35f, 0.0f }, { 0.7f, 1.0f, 0.3f }, { 1.0f, 1.0f, 0.0f } } },
        { "Pluck", { { 0.0f, 0.0f, 0.0f }, { 0.15f, 1.0f, 0.8f }, { 1.0f, 1.0f, 0.0f } } },
        { "Long Swell", { { 0.0f, 0.0f, 0.0f }, { 0.95f, 1.0f, -0.5f }, { 1.0f, 1.0f, 0.0f } } },
        { "Double Tap", { { 0.0f, 0.0f, 0.0f }, { 0.2f, 1.0f, 0.7f }, { 0.26f, 0.15f, 0.0f }, { 0.55f, 1.0f, 0.7f }, { 1.0f, 1.0f, 0.0f } } },
        { "Stutter 1/4", { { 0.0f, 0.0f, 0.0f }, { 0.12f, 0.0f, 0.0f }, { 0.125f, 1.0f, 0.0f }, { 0.25f, 1.0f, 0.0f }, { 0.255f, 0.0f, 0.0f }, { 0.37f, 0.0f, 0.0f }, { 0.375f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        { "Trance Gate", { { 0.0f, 0.0f, 0.0f }, { 0.03f, 1.0f, 0.0f }, { 0.55f, 1.0f, 0.0f }, { 0.6f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } },
        { "Reverse Pump", { { 0.0f, 1.0f, 0.0f }, { 0.85f, 0.0f, -0.6f }, { 0.9f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        { "Flat (off)", { { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
    } };
    return shapes;
}
} // namespace

const juce::StringArray& getPresetNames()
{
    // Built once in table order, so the name at position i belongs to makePresetShape (i).
    static const juce::StringArray names = []
    {
        juce::StringArray list;

        for (const auto& shape : presetShapes())
            list.add (shape.name);

        return list;
    }();
    return names;
}

Curve makePresetShape (int index)
{
    const auto& shapes = presetShapes();
    // Any index outside 0..9, such as -1 or 10, falls back to shape 0.
    const auto chosen = index >= 0 && index < (int) shapes.size() ? (size_t) index : 0;
    // The stored points are passed through sanitiseCurve, and its result is what callers receive.
    return sanitiseCurve (shapes[chosen].points);
}
