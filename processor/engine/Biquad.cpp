/*
 * Sets a biquad's five coefficients for a second-order Butterworth low-pass or high-pass by the
 * prewarped bilinear transform. Both types share the tangent term g, the normaliser h and the
 * feedback terms, so they differ only in their feed-forward terms.
 */
#include "processor/engine/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
struct ButterworthTerms
{
    double g, h;
};

// The cutoff is kept between 5 Hz and just below Nyquist so that the tangent stays finite.
ButterworthTerms butterworthTerms (double cutoffHz, double sampleRate) noexcept
{
    const double fc = std::min (0.49 * sampleRate, std::max (cutoffHz, 5.0));
    const double g = std::tan (std::numbers::pi * fc / sampleRate);
    const double h = 1.0 / (1.0 + std::numbers::sqrt2 * g + g * g);
    return { g, h };
}

void setFeedback (Biquad& section, ButterworthTerms t) noexcept
{
    section.a1 = 2.0 * (t.g * t.g - 1.0) * t.h;
    section.a2 = (1.0 - std::numbers::sqrt2 * t.g + t.g * t.g) * t.h;
}
} // namespace

void Biquad::setButterworthLowPass (double cutoffHz, double sampleRate) noexcept
{
    const auto t = butterworthTerms (cutoffHz, sampleRate);
    // These terms sum to 4g²h, as does 1 + a1 + a2, so the gain at 0 Hz is exactly 1.
    b0 = t.g * t.g * t.h;
    b1 = 2.0 * t.g * t.g * t.h;
    b2 = t.g * t.g * t.h;
    setFeedback (*this, t);
}

void Biquad::setButterworthHighPass (double cutoffHz, double sampleRate) noexcept
{
    const auto t = butterworthTerms (cutoffHz, sampleRate);
    b0 = t.h;
    b1 = -2.0 * t.h;
    b2 = t.h;
    setFeedback (*this, t);
}
