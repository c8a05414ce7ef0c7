#pragma once

// Conversions to the game's integers: they saturate at the int32 limits (floats take NaN as 0), so no
// value out of range reaches a conversion or a sum that is undefined for it. Truncation toward zero is the
// engine's SaturatingTruncToInt32, which the scripting API's Mathf shares with the game.

#include <cmath>
#include <cstdint>
#include <limits>

#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
// A wide sum brought back to the game's integers.
inline int32_t ClampToInt32(int64_t value)
{
    if (value >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A day or amount plus a count that designer data may make as large as it likes.
inline int32_t AddSaturated(int32_t value, int64_t amount)
{
    return ClampToInt32(static_cast<int64_t>(value) + amount);
}

// Up and down to the next integer.
inline int32_t CeilToInt32(double value)
{
    return SaturatingTruncToInt32(std::ceil(value));
}
inline int32_t FloorToInt32(double value)
{
    return SaturatingTruncToInt32(std::floor(value));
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
    return SaturatingTruncToInt32(rounded);
}
} // namespace Game
