#include "processor/engine/BarPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// Exact powers of two and binades of positive normal doubles, from their bits.
double powerOfTwo (int exponent) noexcept
{
    return std::bit_cast<double> ((std::uint64_t) (exponent + 1023) << 52);
}

int binadeOf (double positiveNormal) noexcept
{
    return (int) ((std::bit_cast<std::uint64_t> (positiveNormal) >> 52) & 0x7ff) - 1023;
}
} // namespace

int BarPhase::column() const noexcept
{
    const double position = phase * numColumns;

    if (!(position >= 0.0))
        return 0;

    if (position >= (double) (numColumns - 1))
        return numColumns - 1;

    return (int) position;
}

int BarPhase::advanceThroughColumn (int limit) noexcept
{
    const int current = column();
    int moved = skipInsideColumn (current, limit - 1);

    // The last sample of the column, and any the skip could not take, one at a time.
    do
    {
        advance();
        ++moved;
    } while (moved < limit && column() == current);

    return moved;
}

int BarPhase::skipInsideColumn (int current, int maxSamples) noexcept
{
    // Columns 1 to 4095 of a phase below 1 lie inside the binades [2^k, 2^(k+1)) with k from
    // -12 to -1; column 0 and odd cases go one sample at a time.
    if (maxSamples <= 0 || !(phase >= 0x1p-12 && phase < 1.0))
        return 0;

    const int k = binadeOf (phase);

    if (k != binade)
        enterBinade (k);

    if (stepUnits < 0)
        return 0;

    if (stepUnits == 0) // every addition leaves the phase where it is
        return maxSamples;

    // In units of the binade the phase is an integer in [2^52, 2^53), and the column ends at
    // (current + 1) / 4096, which is at most 2^(k+1): inside the binade.
    const auto units = (std::int64_t) (phase * powerOfTwo (52 - k));
    const std::int64_t columnEnd = (std::int64_t) (current + 1) << (40 - k);
    const auto skipped = (int) std::min<std::int64_t> ((columnEnd - units - 1) / stepUnits, maxSamples);
    phase = (double) (units + skipped * stepUnits) * powerOfTwo (k - 52);
    return skipped;
}

void BarPhase::enterBinade (int k) noexcept
{
    binade = k;
    stepUnits = -1;

    // The binade's unit is 2^(k - 52). Each addition rounds the step to the nearest whole
    // unit; a step that lies exactly halfway rounds to even, which depends on the phase, so
    // it is left to the additions, as are steps that are not positive or not small.
    const double exact = step * powerOfTwo (52 - k);

    if (!(step > 0.0 && exact < 0x1p52))
        return;

    const double whole = std::floor (exact);
    const double fraction = exact - whole;

    if (fraction != 0.5)
        stepUnits = (std::int64_t) whole + (fraction > 0.5 ? 1 : 0);
}
