#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"

MemoryCacheWriter::~MemoryCacheWriter()
{
    VANTO_ASSERT(m_LockCount == 0);
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Data.resize_uninitialized(size);
    if (m_Data.owns_data() && m_Data.capacity() != size)
    {
        dynamic_array<uint8_t> exact(m_Data.get_label());
        exact.reserve(size);
        exact.assign(m_Data.data(), m_Data.data() + size);
        m_Data = std::move(exact);
    }
    return true;
}

void MemoryCacheWriter::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    const size_t offset = kCacheSize * static_cast<size_t>(block);
    const size_t needed = offset + kCacheSize;
    if (needed > m_Data.size())
    {
        if (needed > m_Data.capacity())
            m_Data.reserve(std::max(needed, m_Data.capacity() * 2));
        m_Data.resize_uninitialized(needed);
    }
    *start = m_Data.data() + offset;
    *end = *start + kCacheSize;
    ++m_LockCount;
}

void MemoryCacheWriter::UnlockCacheBlock(int)
{
    --m_LockCount;
}
