#pragma once

#include <cmath>
#include <cstdint>

/** The integer nearest to x, halves away from zero: the rule for every ms-to-samples
    conversion of the product.
*/
inline std::int32_t roundHalfAway (double x) noexcept
{
    return (std::int32_t) std::lround (x);
}
