#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    const size_t offset = static_cast<size_t>(block) * m_CacheSize;
    // Empty data (an object that writes nothing) still has its first block locked by the reader; a
    // block past the data answers an empty range, as the other memory caches do.
    if (offset >= m_Size)
    {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(m_CacheSize, m_Size - offset);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    if (size == 0)
        return;
    VANTO_ASSERT(position + size <= m_Size);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t last = (position + size - 1) / m_CacheSize;
    for (size_t block = position / m_CacheSize; block <= last; ++block)
    {
        uint8_t* start;
        uint8_t* end;
        LockCacheBlock(static_cast<int>(block), &start, &end);
        const size_t blockBegin = block * m_CacheSize;
        const size_t from = std::max(position, blockBegin);
        const size_t to = std::min(position + size, blockBegin + static_cast<size_t>(end - start));
        std::memcpy(out + (from - position), start + (from - blockBegin), to - from);
        UnlockCacheBlock(static_cast<int>(block));
    }
}
