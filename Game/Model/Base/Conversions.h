#pragma once

// Float-to-integer conversions of the game: they saturate at the int32 limits and take NaN as 0,
// so no float out of range reaches a conversion that is undefined for it.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Game
{
// Toward zero.
inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// To the nearest integer, halves to the even one.
inline int32_t RoundHalfEvenToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = fraction > 0.5 ? lower + 1.0 : lower;
    if (fraction == 0.5)
        rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return TruncateToInt32(rounded);
}
} // namespace Game
