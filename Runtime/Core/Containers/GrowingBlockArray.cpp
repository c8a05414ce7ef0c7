/*
 * Stores appended values in blocks of doubling capacity and joins them on request; Append fills
 * the last block before it adds another.
 */
#include "Runtime/Core/Containers/GrowingBlockArray.h"

#include <algorithm>

namespace
{
constexpr size_t kFirstBlockValues = 4096 / sizeof(uint32_t);
}

void GrowingBlockArray::Append(uint32_t value)
{
    Append(&value, 1);
}

void GrowingBlockArray::Append(const uint32_t* values, size_t count)
{
    while (count != 0)
    {
        if (m_Blocks.empty() || m_Blocks.back().size() == m_Blocks.back().capacity())
        {
            const size_t capacity = m_Blocks.empty() ? kFirstBlockValues : m_Blocks.back().capacity() * 2;
            m_Blocks.emplace_back(m_Label);
            // Reserving the full capacity up front keeps the resize below from ever reallocating a
            // block.
            m_Blocks.back().reserve(capacity);
        }
        dynamic_array<uint32_t>& block = m_Blocks.back();
        // A run may span blocks: after 1000 values, appending 1500 puts 24 in the first block and
        // 1476 in the second.
        const size_t taken = std::min(count, block.capacity() - block.size());
        const size_t at = block.size();
        block.resize_uninitialized(at + taken);
        std::copy(values, values + taken, block.begin() + at);
        values += taken;
        count -= taken;
        m_Size += taken;
    }
}

const uint32_t* GrowingBlockArray::Flatten()
{
    if (m_Size == 0)
        return nullptr;
    // Rebuilt on each call, so values appended later appear only after flattening again.
    m_Flat.resize_uninitialized(m_Size);
    size_t at = 0;
    for (const dynamic_array<uint32_t>& block : m_Blocks)
    {
        std::copy(block.begin(), block.end(), m_Flat.begin() + at);
        at += block.size();
    }
    return m_Flat.data();
}

void GrowingBlockArray::Clear()
{
    m_Blocks.clear();
    m_Flat.clear_dealloc();
    m_Size = 0;
}
