#pragma once

#include <algorithm>

// A stored setting brought into [low, high]. A value that is not a number (a damaged file) becomes the
// lowest: std::clamp would keep it, as each of its comparisons is false.
template <class T> T ClampStoredSetting(T value, T low, T high)
{
    return !(value >= low) ? low : std::min(value, high);
}
