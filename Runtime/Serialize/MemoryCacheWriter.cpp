/*
 * Lets callers write through pointers into a growing array, which is whole blocks long until
 * CompleteWriting cuts it to the real byte count.
 */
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
    m_Data.shrink_to_fit();
    return true;
}

void MemoryCacheWriter::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    const size_t offset = kCacheSize * static_cast<size_t>(block);
    const size_t needed = offset + kCacheSize;
    if (needed > m_Data.size())
    {
        // Capacity at least doubles, so locking blocks in sequence doesn't reallocate each time:
        // needing 768 with 512 reserved asks for 1024.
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
