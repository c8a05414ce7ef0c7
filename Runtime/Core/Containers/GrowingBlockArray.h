#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

// An append-only list of 32-bit values in a chain of blocks that never move: the first holds 4096 bytes and
// every further one twice the block before it. Flattening copies them into one buffer, kept until the array
// is cleared or destroyed.
class GrowingBlockArray
{
public:
    explicit GrowingBlockArray(MemLabelIdentifier label = kMemNewDelete) : m_Label(label), m_Flat(label) {}

    void Append(uint32_t value);
    void Append(const uint32_t* values, size_t count);
    size_t Size() const { return m_Size; }
    // All values one after another; none when the array is empty.
    const uint32_t* Flatten();
    void Clear();

private:
    MemLabelIdentifier m_Label;
    std::vector<dynamic_array<uint32_t>> m_Blocks;
    dynamic_array<uint32_t> m_Flat;
    size_t m_Size = 0;
};
