#include "Runtime/Serialize/CachedWriter.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"

void CachedWriter::InitWrite(CacheWriterBase& cache)
{
    m_Cache = &cache;
    m_BlockSize = cache.GetCacheSize();
    m_Block = 0;
    m_Cache->LockCacheBlock(0, &m_BlockStart, &m_BlockEnd);
    m_Current = m_BlockStart;
}

bool CachedWriter::CompleteWriting()
{
    VANTO_ASSERT(m_Cache != nullptr);
    const size_t size = GetPosition();
    m_Cache->UnlockCacheBlock(m_Block);
    return m_Cache->CompleteWriting(size);
}

void CachedWriter::WriteAcrossBlocks(const uint8_t* source, size_t n)
{
    while (n > 0)
    {
        const size_t piece = std::min(n, m_BlockSize);
        if (m_Current + piece < m_BlockEnd)
        {
            std::memcpy(m_Current, source, piece);
            m_Current += piece;
        }
        else
            SwitchBlock(source, piece);
        source += piece;
        n -= piece;
    }
}

// A piece that ends exactly at the block end already locks the next block.
void CachedWriter::SwitchBlock(const uint8_t* source, size_t n)
{
    const size_t position = GetPosition();
    const size_t fits = static_cast<size_t>(m_BlockEnd - m_Current);
    std::memcpy(m_Current, source, fits);
    m_Cache->UnlockCacheBlock(m_Block);
    m_Block = static_cast<int>((position + n) / m_BlockSize);
    m_Cache->LockCacheBlock(m_Block, &m_BlockStart, &m_BlockEnd);
    m_Current = m_BlockStart + (position + n - static_cast<size_t>(m_Block) * m_BlockSize);
    std::memcpy(m_Current - (n - fits), source + fits, n - fits);
}

void CachedWriter::Align()
{
    static const uint8_t kZeros[4] = {};
    const size_t misalignment = static_cast<size_t>(m_Current - m_BlockStart) & 3;
    if (misalignment != 0)
        Write(kZeros, 4 - misalignment);
}
