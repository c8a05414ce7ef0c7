#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Operations on a strictly ascending vector of ints used as a small set.
namespace SortedIntVector
{
// Inserts value at its lower bound unless it is present; returns the position and whether it inserted.
inline std::pair<size_t, bool> InsertUnique(std::vector<int32_t>& values, int32_t value)
{
    const auto position = std::lower_bound(values.begin(), values.end(), value);
    const size_t index = static_cast<size_t>(position - values.begin());
    if (position != values.end() && *position == value)
        return {index, false};
    values.insert(position, value);
    return {index, true};
}
} // namespace SortedIntVector
