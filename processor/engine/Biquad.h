#pragma once

/** One second-order section in transposed direct form II, in double precision. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;

    double process (double u) noexcept
    {
        const double y = b0 * u + s1;
        s1 = b1 * u - a1 * y + s2;
        s2 = b2 * u - a2 * y;
        return y;
    }

    void resetState() noexcept { s1 = s2 = 0.0; }

    void setButterworthLowPass (double cutoffHz, double sampleRate) noexcept;
    void setButterworthHighPass (double cutoffHz, double sampleRate) noexcept;
};
