#pragma once

#include <cstdint>

namespace qclap
{
/** The sizes an editor accepts: its limits and, when above 0, its fixed width / height. */
struct EditorSizeLimits
{
    int minWidth = 1;
    int minHeight = 1;
    int maxWidth = 1 << 16;
    int maxHeight = 1 << 16;
    double fixedAspect = 0.0;
};

struct EditorSize
{
    int width = 0;
    int height = 0;
};

/** The largest size within the limits, and at the fixed aspect when there is one, that fits
    in the wanted size; where the limits leave no size that fits, the nearest allowed one. */
EditorSize fitToLimits (EditorSize wanted, const EditorSizeLimits& limits) noexcept;

/** An aspect ratio as a fraction of small whole numbers (for the host's resize hints), the
    closest with a denominator up to 10000. */
struct AspectFraction
{
    uint32_t width = 1;
    uint32_t height = 1;
};

AspectFraction toFraction (double aspect) noexcept;
} // namespace qclap
