#pragma once

#include <cstdint>

/** The scope's position in the bar while the host plays: a fraction of the bar that moves on
    by a fixed increment per sample and wraps from 1 back by 1.

    Its value after any number of samples is exactly what adding the increment once per sample
    gives, rounding and all, but it can skip a whole scope column at once: inside one binade
    of doubles (between two powers of two) every addition of the same increment rounds to the
    same multiple of the binade's unit, so the sums there are one integer addition apart.
*/
class BarPhase
{
public:
    static constexpr int numColumns = 4096;

    BarPhase() = default;
    BarPhase (double startPhase, double increment) noexcept
        : phase (startPhase)
        , step (increment)
    {
    }

    double get() const noexcept { return phase; }

    /** The scope column of the current sample, clamped to the scope; 0 for a position that
        is not a number.
    */
    int column() const noexcept;

    /** Moves on by one sample. */
    void advance() noexcept
    {
        phase += step;

        if (phase >= 1.0)
            phase -= 1.0;
    }

    /** Moves on past the samples that lie in the current sample's column, but by no more than
        limit samples (limit >= 1); returns how many samples it moved.
    */
    int advanceThroughColumn (int limit) noexcept;

private:
    /** Moves on by as many samples as can be skipped at once without leaving the current
        column, at most maxSamples; returns how many (0 where nothing can be skipped).
    */
    int skipInsideColumn (int current, int maxSamples) noexcept;

    /** Works out how the step moves a phase inside the binade [2^k, 2^(k+1)). */
    void enterBinade (int k) noexcept;

    double phase = 0.0;
    double step = 0.0;
    int binade = 1;              // the binade stepUnits belongs to; 1 before the first
    std::int64_t stepUnits = -1; // the step in units of that binade; -1 where it cannot skip
};
