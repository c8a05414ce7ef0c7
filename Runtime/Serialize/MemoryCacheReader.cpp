/*
 * Serves locked blocks and direct copies straight from the caller's array, and counts locks so
 * that destruction can assert each one was released.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"

MemoryCacheReader::~MemoryCacheReader()
{
    VANTO_ASSERT(m_LockCount == 0);
}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    VANTO_ASSERT(position + size <= m_Data.size());
    std::memcpy(destination, m_Data.data() + position, size);
}

void MemoryCacheReader::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    const size_t offset = kCacheSize * static_cast<size_t>(block);
    // With 300 bytes, block 1 covers offsets 256 to 299 and block 2, at 512, gives null pointers
    // yet still counts as locked.
    if (offset < m_Data.size())
    {
        *start = const_cast<uint8_t*>(m_Data.data()) + offset;
        *end = *start + std::min(kCacheSize, m_Data.size() - offset);
    }
    else
    {
        *start = nullptr;
        *end = nullptr;
    }
    ++m_LockCount;
}

void MemoryCacheReader::UnlockCacheBlock(int)
{
    --m_LockCount;
}
