/*
 * fitToLimits clamps a wanted editor size to the minimum and maximum limits and then to a fixed
 * aspect. toFraction turns an aspect into a whole-number ratio by continued fractions.
 */
#include "plugin/clap/EditorSizing.h"

#include <algorithm>
#include <cmath>

namespace qclap
{
EditorSize fitToLimits (EditorSize wanted, const EditorSizeLimits& limits) noexcept
{
    // When the maximum lies below the minimum, std::max makes the minimum win.
    auto width = std::clamp (wanted.width, limits.minWidth, std::max (limits.minWidth, limits.maxWidth));
    auto height = std::clamp (wanted.height, limits.minHeight, std::max (limits.minHeight, limits.maxHeight));

    if (limits.fixedAspect <= 0.0)
        return { width, height };

    // Shrink the dimension that is too long for the aspect, then grow back to the minimum if
    // that went below it.
    if (static_cast<double> (width) > static_cast<double> (height) * limits.fixedAspect)
        width = static_cast<int> (std::lround (height * limits.fixedAspect));
    else
        height = static_cast<int> (std::lround (width / limits.fixedAspect));

    // Example: 1000x500 at aspect 1.5 first becomes 750x500; with a minWidth of 800 it ends as
    // 800x533.
    if (width < limits.minWidth)
    {
        width = limits.minWidth;
        height = static_cast<int> (std::lround (width / limits.fixedAspect));
    }

    if (height < limits.minHeight)
    {
        height = limits.minHeight;
        width = static_cast<int> (std::lround (height * limits.fixedAspect));
    }

    return { std::max (width, 1), std::max (height, 1) };
}

AspectFraction toFraction (double aspect) noexcept
{
    if (!(aspect > 0.0) || !std::isfinite (aspect))
        return {};

    // Continued fraction convergents h/k of the aspect.
    double remainder = aspect;
    uint64_t hPrev = 1, h = static_cast<uint64_t> (std::floor (remainder));
    uint64_t kPrev = 0, k = 1;

    // Example: 16/9 gives the convergents 1/1, 2/1, 7/4 and 16/9, and stops when the fractional
    // part is about zero.
    for (int i = 0; i < 32; ++i)
    {
        const auto fractional = remainder - std::floor (remainder);

        if (fractional < 1.0e-9)
            break;

        remainder = 1.0 / fractional;
        const auto a = static_cast<uint64_t> (std::floor (remainder));
        const auto hNext = a * h + hPrev;
        const auto kNext = a * k + kPrev;

        // The last convergent within the limits is kept; no finer one is taken.
        if (kNext > 10000 || hNext > 0xffffffffu)
            break;

        hPrev = h;
        kPrev = k;
        h = hNext;
        k = kNext;
    }

    // For a tiny aspect such as 0.00001, the first next denominator is 100000, so h stays 0; max
    // then makes the ratio 1/1.
    return { static_cast<uint32_t> (std::max<uint64_t> (h, 1)), static_cast<uint32_t> (k) };
}
} // namespace qclap
