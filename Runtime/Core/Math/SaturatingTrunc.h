#pragma once

#include <cstdint>
#include <limits>

// Truncation toward zero saturated to 32 bits: NaN gives 0 and values beyond the range its nearest end,
// so no float outside the int range ever reaches a conversion (which would be undefined).
constexpr int32_t SaturatingTruncToInt32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
