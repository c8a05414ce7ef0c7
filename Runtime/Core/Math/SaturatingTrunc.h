#pragma once

// Truncation toward zero into 32 bits that never reaches an undefined conversion: values beyond the
// int32 range give its limits and NaN gives 0. Header-only, so the scripting API and the game share it.

#include <cstdint>
#include <limits>

// Floats convert to double exactly, so one form serves both.
constexpr int32_t SaturatingTruncToInt32(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
