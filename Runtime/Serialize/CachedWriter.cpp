#include "Runtime/Serialize/CachedWriter.h"

#include "Runtime/Core/Assert.h"

void CachedWriter::InitWrite(CacheWriterBase& cache)
{
    m_Cache = &cache;
    m_BlockSize = cache.GetCacheSize();
    m_Block = 0;
    LockBlock();
}

bool CachedWriter::CompleteWriting()
{
    VANTO_ASSERT(m_Cache != nullptr);
    const size_t size = GetPosition();
    m_Cache->UnlockCacheBlock(m_Block);
    return m_Cache->CompleteWriting(size);
}

// Fills the locked block, then each following block in turn. A write that ends exactly at a block end
// already locks the next block, so the position always lies inside the locked block.
void CachedWriter::WriteAcrossBlocks(const uint8_t* source, size_t n)
{
    for (;;)
    {
        const size_t room = static_cast<size_t>(m_BlockEnd - m_Current);
        if (n < room)
        {
            std::memcpy(m_Current, source, n);
            m_Current += n;
            return;
        }
        std::memcpy(m_Current, source, room);
        source += room;
        n -= room;
        NextBlock();
        if (n == 0)
            return;
    }
}

void CachedWriter::NextBlock()
{
    m_Cache->UnlockCacheBlock(m_Block);
    ++m_Block;
    LockBlock();
}

// Back-ends hand out whole blocks; positions count on it.
void CachedWriter::LockBlock()
{
    m_Cache->LockCacheBlock(m_Block, &m_BlockStart, &m_BlockEnd);
    VANTO_ASSERT(static_cast<size_t>(m_BlockEnd - m_BlockStart) == m_BlockSize);
    m_Current = m_BlockStart;
}

void CachedWriter::Align()
{
    static const uint8_t kZeros[4] = {};
    const size_t misalignment = static_cast<size_t>(m_Current - m_BlockStart) & 3;
    if (misalignment != 0)
        Write(kZeros, 4 - misalignment);
}
