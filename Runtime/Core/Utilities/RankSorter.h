#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// A stable radix sort of 32-bit keys that answers the order of the keys' positions rather than moving them.
// The order it answers is where the next sort of as many keys starts, so sorting by several keys in turn,
// least significant first, orders by all of them. Sorted input and bytes all keys share cost no pass.
class RankSorter
{
public:
    explicit RankSorter(MemLabelIdentifier label = kMemNewDelete);

    // The positions 0 .. count - 1 of `keys` in key order, equal keys in their previous order; valid until the
    // next sort. Signed keys order negative values first.
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool isSigned);
    const uint32_t* Sort(const int32_t* keys, uint32_t count)
    {
        return Sort(reinterpret_cast<const uint32_t*>(keys), count, true);
    }

private:
    uint32_t m_Histogram[4][256] = {};
    uint32_t m_Offsets[256] = {};
    dynamic_array<uint32_t> m_Order;
    dynamic_array<uint32_t> m_Spare;
    uint32_t m_Count = 0;
};
